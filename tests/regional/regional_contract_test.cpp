// CALENDAR1 as a host sees it: the exported values stay the host's, and a
// window the runtime cannot serve ends the call with 0.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "resources/windows/regional_controls.h"
#include "runtime/services/dates.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "runtime/windows/windows.h"
#include "runtime/drivers/script/script.h"
#include "tests/regional/dialog_harness.h"

namespace regional_test {
namespace {

TEST(RegionalContract, LeavesTheExportedValuesAlone) {
  int32_t* request = GlobalRequest();
  int32_t* response = GlobalResponse();
  ASSERT_NE(request, nullptr);
  ASSERT_NE(response, nullptr);
  for (const char* script : {"click 94", "click 95", "dblclick 68", "key Esc", "close"}) {
    *request = -7;
    *response = 0x7FFFFFFF;
    RegionalArguments arguments;
    arguments.start = Date(2026, 5, 20);
    (void)RunRegional(arguments, script);
    EXPECT_EQ(*request, -7) << script;
    EXPECT_EQ(*response, 0x7FFFFFFF) << script;
  }
}

TEST(RegionalContract, NothingSurvivesACall) {
  RegionalArguments first;
  first.start = Date(2026, 5, 20);
  first.ini = "[Intl]\niDate=2\nsDate=-\n";
  (void)RunRegional(first, "click 94");  // Close: Response was set in that call
  RegionalArguments second;
  second.start = Date(2026, 5, 20);
  const RegionalOutcome outcome = RunRegional(second, "dump; close");
  EXPECT_EQ(outcome.result, 0);
  ASSERT_EQ(outcome.dumps.size(), 1u);
  EXPECT_EQ(outcome.dumps[0].Control(veldrin::regional_controls::kDateText).text, "05/20/2026");
}

TEST(RegionalContract, AResumedCallReturnsNothing) {
  // Days clicked or spun before the failure are not chosen.
  for (const char* script : {"", "click 68", "spin 7 up; click 61"}) {
    dialog_test::FailingAfterScript failing(script);
    RegionalArguments arguments;
    arguments.start = Date(2026, 5, 20);
    const RegionalOutcome outcome = RunRegionalWith(arguments, &failing.driver);
    EXPECT_EQ(outcome.result, 0) << script;
  }
}

TEST(RegionalContract, NoDriverClosesAtOnce) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  EXPECT_EQ(RunRegionalWith(arguments, nullptr).result, 0);
}

// Dates no calendar holds show as the nearest one the runtime knows, and
// Select gives what is shown.
TEST(RegionalContract, StartDatesOutsideTheCalendar) {
  struct {
    cwrun::StandardDate start;
    const char* expected;
    const char* shown;  // the date text under "@d1"
  } const cases[] = {{-5, "0001-01-01", "01/01/0001"},
                     {-1, "0001-01-01", "01/01/0001"},
                     {INT32_MIN, "0001-01-01", "01/01/0001"},
                     {cwrun::kLastDate + 1, "9999-12-31", "12/31/9999"},
                     {INT32_MAX, "9999-12-31", "12/31/9999"}};
  for (const auto& c : cases) {
    RegionalArguments arguments;
    arguments.start = c.start;
    // Close gives the starting date back as it was passed.
    EXPECT_EQ(RunRegional(arguments, "click 94").result, c.start);
    for (const char* script : {"dump; click 95", "dump; key Enter"}) {
      const RegionalOutcome selected = RunRegional(arguments, script);
      EXPECT_EQ(IsoText(selected.result), c.expected) << c.start << ": " << script;
      ASSERT_EQ(selected.dumps.size(), 1u) << script;
      EXPECT_EQ(selected.dumps[0].Control(veldrin::regional_controls::kDateText).text, c.shown) << c.start << ": " << script;
    }
  }
}

// Without its window definition the dialog opens nothing and chooses nothing.
TEST(RegionalContract, MissingWindowDefinitionChoosesNothing) {
  ASSERT_NE(GlobalRequest(), nullptr);  // the library is loaded and its resources known
  const auto all = cwrun::AllResources();
  const std::vector<cwrun::ModuleResource> resources(all.begin(), all.end());
  cwrun::RemoveResources(resources);
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  EXPECT_EQ(RunRegional(arguments, "click 94").result, 0);
  EXPECT_EQ(cwrun::CurrentWindow(), nullptr);
  cwrun::AddResources(resources);
}

}  // namespace
}  // namespace regional_test

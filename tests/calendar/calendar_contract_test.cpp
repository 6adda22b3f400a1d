// CALENDAR as a host sees it: its texts stay the host's, the exported values
// stay the host's, and a window the runtime cannot serve chooses nothing.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "runtime/services/dates.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "runtime/windows/windows.h"
#include "runtime/drivers/script/script.h"
#include "tests/calendar/dialog_harness.h"

namespace calendar_test {
namespace {

using veldrin::calendar_controls::kCells;

// May 2026 begins in cell 6.
int32_t MayRegion(int32_t day) { return kCells.Region(day + 5); }

// A page the procedure can read but not write: a write would crash the test.
class ReadOnlyTexts {
 public:
  // The texts are copied while the page is still writable, and protection comes last; the other
  // way round, the copying itself would crash. Both texts have to fit in one page.
  ReadOnlyTexts(std::string_view title, std::string_view marks) {
    size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    page_ = static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    title_ = page_;
    std::memcpy(title_, title.data(), title.size());
    // The extra byte between the texts stays zero, as anonymous pages start zeroed, so the title
    // is also terminated.
    marks_ = page_ + title.size() + 1;
    std::memcpy(marks_, marks.data(), marks.size());
    mprotect(page_, size_, PROT_READ);
  }
  ~ReadOnlyTexts() { munmap(page_, size_); }
  const char* Title() const { return title_; }
  const char* Marks() const { return marks_; }

 private:
  size_t size_ = 0;
  char* page_ = nullptr;
  char* title_ = nullptr;
  char* marks_ = nullptr;
};

// The expected mark on May 3 comes from the third character of the marks. It is read from the
// second dump, after the way to June and back.
TEST(CalendarContract, NeverWritesTheCallersTexts) {
  const std::string title = "Pick a day";
  const std::string marks = "  +           +";
  ReadOnlyTexts texts(title, marks);
  // Moving away blanks the procedure's own copy of the marks; coming back restores it.
  const CalendarOutcome outcome =
      RunCalendarRaw(Date(2026, 5, 20), texts.Title(), title.size(), texts.Marks(), marks.size(),
                     "key PageDown; dump; key PageUp; dump; key Enter");
  EXPECT_EQ(IsoText(outcome.result), "2026-05-20");
  EXPECT_EQ(std::string(texts.Title(), title.size()), title);
  EXPECT_EQ(std::string(texts.Marks(), marks.size()), marks);
  ASSERT_EQ(outcome.dumps.size(), 2u);
  EXPECT_EQ(outcome.dumps[1].Control(MayRegion(3)).mark, 0xFF);
}

// Both arrays are longer than the lengths passed with them. Five characters of the title give
// "Hello", and two marks colour days 1 and 2 but not 3, where -1 means no mark.
TEST(CalendarContract, TakesTheGivenLengthsOnly) {
  const char title[] = "Hello, world";
  const char marks[] = "+++++";
  const CalendarOutcome outcome = RunCalendarRaw(Date(2026, 5, 20), title, 5, marks, 2, "dump");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  EXPECT_EQ(outcome.dumps[0].title, "Hello");
  EXPECT_EQ(outcome.dumps[0].Control(MayRegion(1)).mark, 0xFF);
  EXPECT_EQ(outcome.dumps[0].Control(MayRegion(2)).mark, 0xFF);
  EXPECT_EQ(outcome.dumps[0].Control(MayRegion(3)).mark, -1);
}

// The length of 7 accompanies a null pointer, so the pointer has to be tested before the length is
// used. Every cell is checked, not just those of the month.
TEST(CalendarContract, NullMarksMarkNothing) {
  const CalendarOutcome outcome = RunCalendarRaw(Date(2026, 5, 20), nullptr, 0, nullptr, 7, "dump; key Enter");
  EXPECT_EQ(IsoText(outcome.result), "2026-05-20");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  for (int32_t cell = 1; cell <= veldrin::kCellCount; ++cell) EXPECT_EQ(outcome.dumps[0].Control(kCells.Region(cell)).mark, -1);
}

TEST(CalendarContract, LeavesTheExportedValuesAlone) {
  int32_t* request = GlobalRequest();
  int32_t* response = GlobalResponse();
  ASSERT_NE(request, nullptr);
  ASSERT_NE(response, nullptr);
  // The scripts end the dialog in different ways, by choosing, cancelling, closing or shutting
  // down, and each starts with freshly set values so one run cannot hide a change made by another.
  for (const char* script : {"key Enter", "key Esc", "dblclick 67", "close", "shutdown"}) {
    *request = 0x12345678;
    *response = -42;
    CalendarArguments arguments;
    arguments.start = Date(2026, 5, 20);
    (void)RunCalendar(arguments, script);
    EXPECT_EQ(*request, 0x12345678) << script;
    EXPECT_EQ(*response, -42) << script;
  }
}

// The first call uses its own title and marks and moves to another month. The second gives
// neither, so any leftover would show in its title, status, marks or result.
TEST(CalendarContract, NothingSurvivesACall) {
  CalendarArguments first;
  first.start = Date(2026, 5, 20);
  first.title = "First";
  first.marks = "+++";
  (void)RunCalendar(first, "key PageDown; click 60; key Enter");
  CalendarArguments second;
  second.start = Date(2026, 5, 20);
  const CalendarOutcome outcome = RunCalendar(second, "dump; key Enter");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  EXPECT_EQ(outcome.dumps[0].title, "Calendar");
  EXPECT_EQ(outcome.dumps[0].status, "May 20, 2026");
  EXPECT_EQ(outcome.dumps[0].Control(MayRegion(1)).mark, -1);
  EXPECT_EQ(IsoText(outcome.result), "2026-05-20");
}

TEST(CalendarContract, AWindowThatCannotBeServedChoosesNothing) {
  // The empty script fails before any input, the others after the selection or month has been
  // moved, when a changed date could leak into the result.
  for (const char* script : {"", "key Right", "click 67", "key PageDown; spin 3 down"}) {
    dialog_test::FailingAfterScript failing(script);
    CalendarArguments arguments;
    arguments.start = Date(2026, 5, 20);
    const CalendarOutcome outcome = RunCalendarWith(arguments, &failing.driver);
    EXPECT_EQ(outcome.result, 0) << script;
    // An empty handedOver is checked besides the 0, because a result of 0 alone would not show
    // that no date was handed over.
    EXPECT_FALSE(outcome.handedOver.has_value()) << script;
  }
}

// A null driver has to end the call with the same outcome as a failing one.
TEST(CalendarContract, NoDriverClosesAtOnce) {
  CalendarArguments arguments;
  arguments.start = Date(2026, 5, 20);
  const CalendarOutcome outcome = RunCalendarWith(arguments, nullptr);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_FALSE(outcome.handedOver.has_value());
}

// Dates no calendar holds are read as the nearest one the runtime knows, and
// moves past either end stay at it.
TEST(CalendarContract, DatesOutsideTheCalendarStayInside) {
  // The first three starts lie outside the range and are confirmed unchanged, which shows the
  // clamping itself. The other three start on a limit and try to step over it.
  struct {
    cwrun::StandardDate start;
    const char* script;
    cwrun::StandardDate expected;
  } const cases[] = {
      {-5, "key Enter", cwrun::kFirstDate},
      {INT32_MIN, "key Enter", cwrun::kFirstDate},
      {INT32_MAX, "key Enter", cwrun::kLastDate},
      {cwrun::kFirstDate, "key Left; key Enter", cwrun::kFirstDate},
      {cwrun::kLastDate, "key Right; key Enter", cwrun::kLastDate},
      {cwrun::kLastDate, "key Down; key Enter", cwrun::kLastDate},
  };
  for (const auto& c : cases) {
    CalendarArguments arguments;
    arguments.start = c.start;
    const CalendarOutcome outcome = RunCalendar(arguments, c.script);
    // Comparing the ISO texts makes a failure print dates instead of day numbers.
    EXPECT_EQ(IsoText(outcome.result), IsoText(c.expected)) << c.start << ": " << c.script;
  }
}

// Without its window definition the dialog opens nothing and chooses nothing.
TEST(CalendarContract, MissingWindowDefinitionChoosesNothing) {
  ASSERT_NE(GlobalRequest(), nullptr);  // the library is loaded and its resources known
  const auto all = cwrun::AllResources();
  // The copy is taken before the removal, because the same entries are needed to put the resources
  // back.
  const std::vector<cwrun::ModuleResource> resources(all.begin(), all.end());
  cwrun::RemoveResources(resources);
  CalendarArguments arguments;
  arguments.start = Date(2026, 5, 20);
  const CalendarOutcome outcome = RunCalendar(arguments, "key Enter");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_FALSE(outcome.handedOver.has_value());
  // No half-built window may remain current after the failed opening.
  EXPECT_EQ(cwrun::CurrentWindow(), nullptr);
  // Later tests in the same process need the definitions again. The checks between removal and
  // this line are EXPECTs, which do not leave the test when they fail, so the resources are still
  // restored.
  cwrun::AddResources(resources);
}

}  // namespace
}  // namespace calendar_test

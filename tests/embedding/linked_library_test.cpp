// The library linked into this program, as a host that only includes
// veldrin.h links it: the system loader maps it, and it is started then.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "veldrin/cwrun.h"
#include "include/veldrin/veldrin.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "runtime/loader/setup.h"
#include "tests/support/scoped_environment.h"

namespace {

// Checks the library as part of a process that links it directly: how its uses are counted, and
// how its dialogs behave when called as ordinary functions. The first test compares the loader's
// view with the linked symbols. The DefaultDriver tests change only environment variables, then
// call a dialog and read both its result and cwrun_last_error(), since a 0 alone does not tell a
// closed dialog from a failed one. The last test passes impossible text lengths with no driver
// set.
constexpr int32_t kDecember22 = 739972;

TEST(LinkedLibrary, IsStartedBeforeMainAndLoadingItAgainCountsOneMoreUse) {
  // Taken before LoadModule, so that an entry run by this load would show as a difference.
  const cwrun::SetupCounts before = cwrun::SetupCallCounts();
  auto loaded = cwrun::LoadModule(VELDRIN_LIBRARY_PATH);
  ASSERT_TRUE(loaded) << loaded.Reason();
  cwrun::Module& module = *loaded.Value();
  EXPECT_EQ(module.usageCount, 2) << "the system loader's use and this one";
  // Equal addresses prove that the loader returned the copy already mapped, not a second one.
  EXPECT_EQ(cwrun::GetProcAddress(module, "CALENDAR"), reinterpret_cast<void*>(&CALENDAR));
  EXPECT_EQ(cwrun::SetupCallCounts().attach, before.attach) << "the entry ran once, at start-up";

  char error[128] = "";
  CwrunModule* again = cwrun_load_module(VELDRIN_LIBRARY_PATH, error, sizeof error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(module.usageCount, 3);
  cwrun_free_module(again);
  EXPECT_EQ(module.usageCount, 2);
  // The module can still be read afterwards, because the system loader's use keeps it alive.
  cwrun::FreeModule(&module);
  EXPECT_EQ(module.usageCount, 1) << "still the system loader's";
}

// Gives both dialogs one signature, so a test can loop over them although CALENDAR also takes two
// texts with their lengths.
struct DialogCase {
  const char* name;
  int32_t (*call)(int32_t start);
};

int32_t CallCalendar(int32_t start) {
  constexpr char kTitle[] = "Deliver on";
  return CALENDAR(start, kTitle, std::strlen(kTitle), "", 0);
}

constexpr DialogCase kDialogs[] = {{"CALENDAR", CallCalendar}, {"CALENDAR1", CALENDAR1}};

class DefaultDriver : public ::testing::Test {
 protected:
  // The fixture's variables are members and so are already in place here. The events variable is
  // set later, in the test body, so the driver has to read it when a dialog needs it.
  void SetUp() override { cwrun::UseDefaultDriver(); }
  void TearDown() override { cwrun::SetDriver(nullptr); }
  cwrun::ScopedEnvironment display_{"DISPLAY", nullptr};
  cwrun::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", nullptr};
  cwrun::ScopedEnvironment today_{"VELDRIN_TODAY", "2026-12-22"};
};

TEST_F(DefaultDriver, TheEventsVariableDrivesDirectCallsOneStepAfterAnother) {
  // Start 0 opens on VELDRIN_TODAY. The first call uses up Right and Enter and gives 739973, the
  // second takes the remaining Enter and gives its own start, 739977, and the third finds no step
  // left.
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, "key Right; key Enter; key Enter");
  EXPECT_EQ(CallCalendar(0), kDecember22 + 1);
  EXPECT_STREQ(cwrun_last_error(), "");
  EXPECT_EQ(CALENDAR1(kDecember22 + 5), kDecember22 + 5);
  EXPECT_STREQ(cwrun_last_error(), "");
  EXPECT_EQ(CallCalendar(0), 0) << "the script has run out: the dialog closes";
  EXPECT_STREQ(cwrun_last_error(), "") << "that is the user's end of the dialog";
}

TEST_F(DefaultDriver, WithoutADisplayOrAScriptEachDialogSaysWhy) {
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, nullptr);
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    EXPECT_EQ(dialog.call(kDecember22), 0);
    EXPECT_STREQ(cwrun_last_error(), "no display (DISPLAY and WAYLAND_DISPLAY are unset) and no script (VELDRIN_EVENTS)");
  }
}

TEST_F(DefaultDriver, AMalformedEventsScriptIsTheReason) {
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, "key Sideways");
  EXPECT_EQ(CallCalendar(kDecember22), 0);
  EXPECT_NE(std::string(cwrun_last_error()).find("VELDRIN_EVENTS: bad script: line 1"), std::string::npos)
      << cwrun_last_error();
}

std::vector<std::string> MappedLibrariesStartingWith(const std::vector<std::string>& prefixes) {
  struct Search {
    const std::vector<std::string>& prefixes;
    std::vector<std::string> found;
  } search{prefixes, {}};
  // The callback is a plain function pointer and cannot capture, so the search travels through the
  // void pointer. Returning 0 keeps the iteration going.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& into = *static_cast<Search*>(data);
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        const std::string name = path.substr(path.rfind('/') + 1);
        for (const std::string& prefix : into.prefixes)
          if (name.rfind(prefix, 0) == 0) into.found.push_back(name);
        return 0;
      },
      &search);
  return search.found;
}

// Even with a display named, a scripted dialog never opens the screen.
TEST_F(DefaultDriver, AScriptedDialogMapsNoWindowSystemLibrary) {
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, "key Enter");
  cwrun::ScopedEnvironment named("DISPLAY", ":99");
  EXPECT_EQ(CallCalendar(kDecember22), kDecember22);
  // Looks at the whole process, so it also fails when an earlier test has left such a library
  // mapped.
  EXPECT_EQ(MappedLibrariesStartingWith({"libcwx11", "libcwwayland", "libxcb", "libxkbcommon", "libX11", "libwayland"}),
            std::vector<std::string>{});
}

TEST(DialogCall, ALengthNoTextCanHaveGivesZeroWithAReason) {
  cwrun::SetDriver(nullptr);
  const char title[] = "x";
  // The title holds two bytes, so the length has to be refused before any text is read.
  EXPECT_EQ(CALENDAR(kDecember22, title, SIZE_MAX, nullptr, 0), 0);
  EXPECT_STREQ(cwrun_last_error(), "a text length larger than any text");
  // SIZE_MAX / 2 + 1 is the smallest size with the top bit set. Here it belongs to the second
  // text, so both lengths are covered.
  EXPECT_EQ(CALENDAR(kDecember22, nullptr, 0, title, SIZE_MAX / 2 + 1), 0);
  EXPECT_STREQ(cwrun_last_error(), "a text length larger than any text");
}

}  // namespace

/*
 * Checks how ChooseWindowSystems turns a description of the environment into an ordered list of
 * window systems, or into a refusal with a reason. Each test fills a WindowSystemEnvironment by
 * hand, so the outcome depends on the values in the row and needs no running display server. The
 * table covers the order and the refusals; the two tests after it cover the wording when the
 * caller says what forced the choice, and the module file and display text of each entry.
 */
#include "runtime/drivers/screen/window_system_choice.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

TEST(ChooseWindowSystems, TakesWaylandThenX11UnlessOneIsForced) {
  struct Case {
    const char* what;
    // By position: the forced system, the X display, the Wayland display, and whether a socket was
    // found without the variable. An empty string stands for unset.
    WindowSystemEnvironment environment;
    std::vector<std::string> expected;  // names in order; empty: refused
    const char* reasonHolds;            // for a refusal
  };
  const Case cases[] = {
      {"X11 only", {"", ":1", "", false}, {"x11"}, ""},
      {"Wayland only", {"", "", "wayland-1", false}, {"wayland"}, ""},
      {"a socket without the variable", {"", "", "", true}, {"wayland"}, ""},
      {"both: X11 through the compositor's server next", {"", ":1", "wayland-1", false}, {"wayland", "x11"}, ""},
      {"forced X11 beside a compositor", {"x11", ":1", "wayland-1", false}, {"x11"}, ""},
      {"forced Wayland beside a display", {"wayland", ":1", "wayland-1", false}, {"wayland"}, ""},
      {"neither", {"", "", "", false}, {}, "no Wayland compositor (WAYLAND_DISPLAY is unset"},
      {"neither names X11 too", {"", "", "", false}, {}, "and no X display (DISPLAY is unset)"},
      {"forced X11 without a display", {"x11", "", "wayland-1", false}, {}, "VELDRIN_WINDOW_SYSTEM=x11, but no X display"},
      {"forced Wayland without one", {"wayland", ":1", "", false}, {}, "VELDRIN_WINDOW_SYSTEM=wayland, but no Wayland"},
      {"an unknown system", {"mir", ":1", "", false}, {}, "VELDRIN_WINDOW_SYSTEM is 'mir'; it must be x11 or wayland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chosen = ChooseWindowSystems(c.environment);
    if (c.expected.empty()) {
      ASSERT_FALSE(chosen);
      // Only a part of the reason is matched, so the two "neither" rows can give the same
      // environment and each check one half of the message.
      EXPECT_NE(chosen.Reason().find(c.reasonHolds), std::string::npos) << chosen.Reason();
      continue;
    }
    ASSERT_TRUE(chosen) << chosen.Reason();
    std::vector<std::string> names;
    for (const auto& choice : chosen.Value()) names.push_back(choice.name);
    EXPECT_EQ(names, c.expected);
  }
}

TEST(ChooseWindowSystems, ARefusalNamesWhatForcedTheChoice) {
  // The second argument takes the place of "VELDRIN_WINDOW_SYSTEM=wayland", which opens the reason
  // for this same environment in the table above.
  const auto chosen = ChooseWindowSystems({"wayland", ":1", "", false}, "--window-system wayland");
  ASSERT_FALSE(chosen);
  EXPECT_TRUE(chosen.Reason().starts_with("--window-system wayland, but no Wayland compositor")) << chosen.Reason();
}

TEST(ChooseWindowSystems, NamesTheModuleAndTheDisplayOfEach) {
  const auto chosen = ChooseWindowSystems({"", ":7", "wayland-3", false});
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen.Value().size(), 2u);
  EXPECT_EQ(chosen.Value()[0].moduleFile, "libcwwayland.so.1");
  EXPECT_EQ(chosen.Value()[0].display, "WAYLAND_DISPLAY=wayland-3");
  EXPECT_EQ(chosen.Value()[1].moduleFile, "libcwx11.so.1");
  EXPECT_EQ(chosen.Value()[1].display, "DISPLAY=:7");
}

}  // namespace
}  // namespace cwrun

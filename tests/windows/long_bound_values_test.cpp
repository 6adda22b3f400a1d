// Long values and pictures are refreshed like short ones: every change of
// what is shown shows, and only such a change does.
#include <algorithm>
#include <iterator>

#include "test_window.h"

namespace cwrun::testing {
namespace {

TEST_F(WindowTest, LongTextsAndPicturesAreRefreshedLikeShortOnes) {
  Window& window = OpenTest();
  char longText[40];
  std::fill(std::begin(longText), std::end(longText), ' ');
  const struct { std::string_view picture; size_t shown; } cases[] = {
      {"s40", 40},                 // the whole text
      {"s7", 7},                   // the same under a short picture
      {"s5              ", 5},     // a long picture, trailing blanks
  };
  for (const auto& c : cases) {
    Control added;
    added.kind = ControlKind::BoundText;
    added.number = 901;
    added.picture = std::string(c.picture);
    added.binding = BoundVariable{VariableType::Text, sizeof longText, longText};
    window.controls.push_back(added);
    RefreshBoundControls(window);
    const Control& control = window.controls.back();
    EXPECT_FALSE(RefreshBoundControls(window)) << c.picture;
    longText[39] = 'Z';
    EXPECT_EQ(RefreshBoundControls(window), c.shown == 40) << c.picture;
    longText[2] = 'Q';
    EXPECT_TRUE(RefreshBoundControls(window)) << c.picture;
    EXPECT_EQ(control.shown.substr(0, 3), "  Q") << c.picture;
    EXPECT_EQ(control.shown.size(), c.shown) << c.picture;
    EXPECT_FALSE(RefreshBoundControls(window)) << c.picture;
    longText[2] = ' ';
    longText[39] = ' ';
    window.controls.pop_back();
  }
}

}  // namespace
}  // namespace cwrun::testing

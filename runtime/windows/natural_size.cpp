/*
 * Works out a width and height for a control by measuring through the functions of the current
 * text measurer. Constant texts and buttons are measured by the text they hold, images by their
 * file, and bound texts and spins by their picture, so that the size does not depend on the value
 * of the variable. When a measurer function is null the measured part is zero by zero, and spins
 * and buttons still add their fixed room to it.
 */
#include "runtime/windows/natural_size.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/services/pictures.h"

namespace cwrun {
namespace {

constexpr int32_t kSpinArrowRoom = 8;  // dialog units beside a spin's digits
constexpr int32_t kButtonPadding = 8;

TextExtent TextSize(const Font& font, const Font& windowFont, std::string_view text) {
  const auto measure = CurrentTextMeasurer().textExtent;
  return measure == nullptr ? TextExtent{} : measure(font, windowFont, text);
}

// As wide as the most the picture can show: average characters for texts,
// digits for numbers and dates.
TextExtent PictureExtent(const Control& control, const Font& windowFont) {
  // At least one character, so that a picture of width zero still gets room.
  const size_t characters = std::max<size_t>(1, PictureWidth(control.picture));
  if (KindOfPicture(control.picture) == PictureKind::Text) {
    const TextExtent alphabet = TextSize(control.font, windowFont, kAverageLetters);
    const auto count = static_cast<int32_t>(characters);
    const auto letters = static_cast<int32_t>(kAverageLetters.size());
    // Mean letter width times the count, rounded up: an alphabet 210 wide and 10 characters give
    // (2100 + 51) / 52 = 41, where plain division would cut it to 40.
    return {(alphabet.width * count + letters - 1) / letters, alphabet.height};
  }
  return TextSize(control.font, windowFont, std::string(characters, '0'));
}

}  // namespace

TextExtent NaturalSize(const Window& window, const Control& control) {
  switch (control.kind) {
    case ControlKind::BoundText:
      return PictureExtent(control, window.font);
    case ControlKind::Spin: {
      TextExtent extent = PictureExtent(control, window.font);
      extent.width += kSpinArrowRoom;
      return extent;
    }
    case ControlKind::Text:
      return TextSize(control.font, window.font, control.text);
    case ControlKind::Button: {
      TextExtent extent = TextSize(control.font, window.font, control.text);
      extent.width += kButtonPadding;
      // The height grows by half as much as the width: a text of 30 by 8 makes a button of 38 by
      // 12.
      extent.height += kButtonPadding / 2;
      return extent;
    }
    case ControlKind::Image: {
      const auto measure = CurrentTextMeasurer().imageSize;
      return measure == nullptr ? TextExtent{} : measure(window.font, control.text);
    }
    default:
      return {};
  }
}

}  // namespace cwrun

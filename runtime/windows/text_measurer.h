#pragma once
// How the window model learns the natural size of texts and images without
// knowing how they are drawn. The renderer installs its measurer when the
// runtime is loaded; tests install a fixed one.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/windows/window_model.h"

namespace cwrun {

// The letters whose mean width is a font's average character, for dialog
// units and for the width a text picture allows.
inline constexpr std::string_view kAverageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A natural size in dialog units.
struct TextExtent {
  int32_t width = 0, height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

struct TextMeasurer {
  // A text in a font, in the dialog units of the window font.
  TextExtent (*textExtent)(const Font& font, const Font& windowFont, std::string_view text) = nullptr;
  // An image file as a window of that font shows it.
  TextExtent (*imageSize)(const Font& windowFont, const std::string& file) = nullptr;
};

// Either function may be null: what it would measure then has no natural size.
void SetTextMeasurer(const TextMeasurer& measurer);
const TextMeasurer& CurrentTextMeasurer();

}  // namespace cwrun

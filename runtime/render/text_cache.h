#pragma once
// What texts measure in the window fonts at scale 1: natural sizes and
// dialog units ask for the same few texts on every open and every frame.
#include <string_view>

#include "runtime/windows/window_model.h"

namespace cwrun {

// Pixels at scale 1: the box a drawn line takes.
struct MeasuredText {
  bool hasFont = false;  // false: no font file could be opened for the face
  bool sized = false;    // the text is not empty and could be measured
  int width = 0, height = 0;
  int lineHeight = 0;    // of the font
};

MeasuredText MeasuredTextOf(const Font& font, std::string_view text);

}  // namespace cwrun

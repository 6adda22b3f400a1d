#pragma once
// The frame a screen driver shows for a window: drawn again only when the
// window's revision moved, so that a wait with nothing changed costs nothing.
#include <cstdint>
#include <string>

#include "runtime/render/render.h"

namespace cwrun {

struct ShownFrame {
  bool drawn = false;
  uint64_t revision = 0;
  PixelBuffer pixels;  // only the size when the frame lies in the driver's memory
  bool inDriverMemory = false;
  DialogUnits units;
  std::string title;  // a window text, as the window holds it
};

// Renders the window into `frame` when it has never been drawn or its revision
// moved; true when it did (the driver then shows the new pixels).
bool RefreshFrame(ShownFrame& frame, const Window& window);
// The same, drawn straight into the memory `memoryFor` gives for the frame's
// size (a buffer shared with the display server), which saves a copy; where it
// gives none, into `frame.pixels`.
using FrameMemory = uint32_t* (*)(void* context, PixelSize size);
bool RefreshFrameInto(ShownFrame& frame, const Window& window, FrameMemory memoryFor, void* context);

// The window's title as the window system takes it: UTF-8 and Latin-1 (what
// Latin-1 lacks as '?'), and the window text for a title bar drawn by the
// driver. The host's original text (WindowSystemTitle) stands for a window
// whose own title is that text as a window text, or which has none.
struct WindowTitles {
  std::string utf8, latin1, text;
};
WindowTitles TitlesOf(const Window& window);

}  // namespace cwrun

/*
 * Keeps a driver's frame in step with its window and works out the titles to hand to the window
 * system. A refresh compares revisions first, then renders into the driver's memory or into the
 * frame's own buffer, and last records the revision it drew.
 */
#include "runtime/drivers/screen/frame_presenter.h"

#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"
#include "runtime/drivers/screen/window_system_title.h"

namespace cwrun {

bool RefreshFrame(ShownFrame& frame, const Window& window) {
  return RefreshFrameInto(frame, window, nullptr, nullptr);
}

bool RefreshFrameInto(ShownFrame& frame, const Window& window, FrameMemory memoryFor, void* context) {
  // The drawn flag is needed because a new frame's revision of 0 could equal the window's.
  if (frame.drawn && frame.revision == window.revision) return false;
  const PixelSize size = memoryFor != nullptr ? RenderedSize(window) : PixelSize{};
  if (uint32_t* memory = memoryFor != nullptr ? memoryFor(context, size) : nullptr) {
    RenderWindowInto(window, {memory, size.width, size.height});
    // The empty pixel list drops whatever an earlier refresh had left in the frame's own buffer.
    frame.pixels = {size.width, size.height, {}};
    frame.inDriverMemory = true;
  } else {
    frame.pixels = RenderWindow(window);
    frame.inDriverMemory = false;
  }
  frame.units = DialogUnitsOf(window);
  frame.revision = window.revision;
  frame.title = window.title.value_or(std::string());
  frame.drawn = true;
  return true;
}

WindowTitles TitlesOf(const Window& window) {
  const std::string title = window.title.value_or(std::string());
  // The host's own UTF-8 title while the window still shows it: code page
  // 1252 may have lost characters of it.
  if (const std::optional<std::string> original = WindowSystemTitle()) {
    // The window holds its title in the window encoding, so the original is converted before
    // comparing; a title changed since then no longer matches and is used itself.
    const std::string text = Utf8ToWindowText(*original);
    if (title.empty() || title == text) {
      const std::string utf8 = WindowTextsAreUtf8() ? text : *original;
      return {utf8, Utf8ToLatin1(utf8), text};
    }
  }
  const std::string utf8 = WindowTextToUtf8(title);
  return {utf8, Utf8ToLatin1(utf8), title};
}

}  // namespace cwrun

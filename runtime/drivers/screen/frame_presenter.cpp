/*
 * Keeps a window's rendered pixels, dialog units and title under its revision, so a change that
 * leaves the revision alone, even one to the title, does not reach the frame.
 */
#include "runtime/drivers/screen/frame_presenter.h"

#include "runtime/base/code_page.h"

namespace cwrun {

bool RefreshFrame(ShownFrame& frame, const Window& window) {
  if (frame.drawn && frame.revision == window.revision) return false;
  frame.pixels = RenderWindow(window);
  frame.units = DialogUnitsOf(window);
  frame.revision = window.revision;
  frame.title = window.title.value_or(std::string());
  frame.drawn = true;
  return true;
}

WindowTitles TitlesOf(const Window& window) {
  const std::string title = window.title.value_or(std::string());
  return {Cp1252ToUtf8(title), Cp1252ToLatin1(title)};
}

}  // namespace cwrun

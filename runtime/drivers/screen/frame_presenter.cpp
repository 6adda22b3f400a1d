#include "runtime/drivers/screen/frame_presenter.h"

#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"
#include "runtime/drivers/screen/window_system_title.h"

namespace cwrun {

bool RefreshFrame(ShownFrame& frame, const Window& window) {
  return RefreshFrameInto(frame, window, nullptr, nullptr);
}

bool RefreshFrameInto(ShownFrame& frame, const Window& window, FrameMemory memoryFor, void* context) {
  if (frame.drawn && frame.revision == window.revision) return false;
  const PixelSize size = memoryFor != nullptr ? RenderedSize(window) : PixelSize{};
  if (uint32_t* memory = memoryFor != nullptr ? memoryFor(context, size) : nullptr) {
    RenderWindowInto(window, {memory, size.width, size.height});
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

namespace {

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  char32_t character;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = DecodeUtf8(utf8.substr(at), character);
    at += length ? length : 1;
    latin1.push_back(length && character <= 0xFF ? static_cast<char>(character) : '?');
  }
  return latin1;
}

}  // namespace

WindowTitles TitlesOf(const Window& window) {
  const std::string title = window.title.value_or(std::string());
  if (!WindowTextsAreUtf8()) {
    if (const std::optional<std::string> original = WindowSystemTitle()) {
      const std::string cp1252 = Utf8ToCp1252(*original);
      if (title.empty() || title == cp1252) return {*original, Cp1252ToLatin1(cp1252), cp1252};
    }
    return {Cp1252ToUtf8(title), Cp1252ToLatin1(title), title};
  }
  if (const std::optional<std::string> original = WindowSystemTitle()) {
    const std::string text = Utf8ToWindowText(*original);
    if (title.empty() || title == text) return {text, Utf8ToLatin1(text), text};
  }
  const std::string utf8 = WindowTextToUtf8(title);
  return {utf8, Utf8ToLatin1(utf8), title};
}

}  // namespace cwrun

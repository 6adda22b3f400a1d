/*
 * Passes X11 key events on to the accessibility layer. ListenForReaderKeys switches on the SDL
 * messages that carry them, OfferKeyToReader copies one key into a ReaderKeyEvent, and the answer
 * stays in gLastTaken for ReaderTookLastKey. The next X key event offered overwrites that answer,
 * so it has to be read before then.
 */
#include "runtime/drivers/screen/reader_keys.h"

#include <string>

#include "runtime/accessibility/accessibility.h"
// X's headers come last: they define macros that clash with the runtime's names.
#include <SDL.h>
#include <SDL_syswm.h>

#include "runtime/drivers/screen/xlib.h"

namespace cwrun {
namespace {

bool gLastTaken = false;

// Latin-1 bytes are the code points up to U+00FF, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3
// 0xA9.
std::string Latin1ToUtf8(const char* text, int length) {
  std::string utf8;
  for (int at = 0; at < length; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      utf8 += static_cast<char>(byte);
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

}  // namespace

void ListenForReaderKeys() {
  if (AccessibilityActive()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void OfferKeyToReader(const SDL_Event& event) {
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  // A copy, because XLookupString takes a pointer to a mutable event.
  XEvent x = message->msg.x11.event;
  if (x.type != KeyPress && x.type != KeyRelease) return;
  const XlibCalls* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  char text[16] = {};
  KeySym keysym = 0;
  // XLookupString gives the text in Latin-1.
  const int length = xlib->LookupString(&x.xkey, text, sizeof text, &keysym, nullptr);
  ReaderKeyEvent key;
  key.pressed = x.type == KeyPress;
  key.keysym = static_cast<uint32_t>(keysym);
  key.keycode = x.xkey.keycode;
  key.modifiers = x.xkey.state;
  key.text = Latin1ToUtf8(text, length);
  key.timeMs = static_cast<uint32_t>(x.xkey.time);
  gLastTaken = AccessibilityKeyEvent(key);
}

bool ReaderTookLastKey() { return gLastTaken; }

}  // namespace cwrun

#pragma once
// Keys for the screen reader. SDL's key events carry neither the X keycode
// nor the keysym a screen reader matches its commands against; the X event
// that SDL passes on just before its own key event has both.
#include <SDL_events.h>

namespace cwrun {

// Asks SDL for the X events once accessibility is on.
void ListenForReaderKeys();
// For an X key event: hands the key to the screen reader and remembers
// whether the reader took it.
void OfferKeyToReader(const SDL_Event& event);
// Whether the reader took the key that SDL's next key event reports.
bool ReaderTookLastKey();

}  // namespace cwrun

#pragma once
// Events on the bus: what changed in the window since the bus was last told.
#include "runtime/accessibility/module/accessible_registry.h"

namespace cwrun {

// Where the reader's focus goes, the selected cell, spin values, the texts of
// labels, the status bar and the window's name. Nothing before the opening.
void AnnounceChanges(TrackedWindow& tracked, const Window& window);
// The window's creation, activation and first focus. The bridge passes events
// on only once a screen reader listens, so this waits for that.
void AnnounceOpened(TrackedWindow& tracked, const Window& window);
void AnnounceClosing(TrackedWindow& tracked);

}  // namespace cwrun

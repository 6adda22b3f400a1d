#pragma once
// Events on the bus: what changed in the window since the bus was last told.
#include "runtime/accessibility/module/accessible_registry.h"

namespace cwrun {

// Focus moves, the selected cell, spin values, the texts of labels, the status
// bar and the window's name.
void AnnounceChanges(TrackedWindow& tracked, const Window& window);
void AnnounceOpened(TrackedWindow& tracked);
void AnnounceClosing(TrackedWindow& tracked);

}  // namespace cwrun

#pragma once
// What ATK asks of the toolkit: the root of the tree, the toolkit's name,
// listeners on the objects' signals, through which the bridge hears events,
// and listeners on keys, through which a screen reader hears them first.
#include "runtime/accessibility/accessibility.h"

namespace cwrun {

void InstallToolkitUtil();
// Whether the bridge has put its listeners on the objects' signals, which it
// does only once a screen reader listens on the bus.
bool BridgeListening();
// Hands the key to the key listeners; true when one of them took it.
bool DeliverKeyToListeners(const ReaderKeyEvent& key);

}  // namespace cwrun

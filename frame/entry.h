#pragma once
// The library entry and the module initialiser, as the loader and the
// runtime call them.
#include <cstdint>

namespace veldrin {

// Local heap, attach, register; 1 on success, 0 fails the load (and undoes nothing).
uint16_t LibraryEntry(uint16_t instance, uint16_t dataSegment, uint16_t heapSize);

// 0: starts the runtime's side of the module, resets both exported values and
// gives the exported data block's offset. Any other value is given back untouched.
uint16_t ModuleInitialiser(uint16_t argument);

}  // namespace veldrin

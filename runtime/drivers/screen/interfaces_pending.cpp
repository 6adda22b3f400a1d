// A minimal body of a call that another branch writes in full (keys for the
// screen reader); it goes when that branch lands.
#include "runtime/accessibility/accessibility.h"

namespace cwrun {

bool AccessibilityKeyEvent(const ReaderKeyEvent&) { return false; }

}  // namespace cwrun

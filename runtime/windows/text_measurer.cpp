#include "runtime/windows/text_measurer.h"

namespace cwrun {
namespace {

// Constant-initialised, so that a measurer installed from another file's
// static initialiser is never overwritten by this one's.
constinit TextMeasurer gMeasurer{};

}  // namespace

void SetTextMeasurer(const TextMeasurer& measurer) { gMeasurer = measurer; }
const TextMeasurer& CurrentTextMeasurer() { return gMeasurer; }

}  // namespace cwrun

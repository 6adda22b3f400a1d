// The window model measures and snapshots through hooks of its own; the
// renderer fills them when libcwrun is loaded, so that every host, the
// command or any program that links the runtime, gets them without a call.
#include "runtime/render/render.h"
#include "runtime/windows/text_measurer.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

[[maybe_unused]] const bool kInstalled = [] {
  SetTextMeasurer({MeasureText, NaturalImageSize});
  SetSnapshotWriter(WriteSnapshot);
  return true;
}();

}  // namespace
}  // namespace cwrun

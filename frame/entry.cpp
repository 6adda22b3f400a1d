#include "frame/entry.h"

#include <algorithm>

#include "frame/data_segment.h"
#include "frame/services.h"

namespace veldrin {
namespace {

constexpr int32_t kAttachLimit = 500;
constexpr int32_t kAttachFlags = 0;

void ResetExportedValues() {
  // $GLOBALREQUEST then $GLOBALRESPONSE: eight consecutive bytes.
  static_assert(kGlobalResponseOffset == kGlobalRequestOffset + 4);
  std::fill_n(AutomaticDataSegment.begin() + kGlobalRequestOffset, 8, uint8_t{0});
}

}  // namespace

uint16_t LibraryEntry(uint16_t instance, uint16_t dataSegment, uint16_t heapSize) {
  if (heapSize != 0 && cwrun::LocalInit(dataSegment, 0, heapSize) == 0) return 0;
  if (cwrun::AttachRuntime(cwrun::kRuntimeVersion, kAttachLimit, kAttachFlags) == 0) return 0;
  // A failed registration goes unnoticed here; the runtime then has no initialiser to start.
  cwrun::RegisterModule(cwrun::FarPointer{kRegistrationRecordOffset, dataSegment}, instance);
  return 1;
}

uint16_t ModuleInitialiser(uint16_t argument) {
  if (argument != 0) return argument;
  cwrun::RuntimeModuleInit();
  ResetExportedValues();
  return kExportedBlockOffset;
}

}  // namespace veldrin

// What the loader stand-in reads from the library: resident name, heap, entry,
// segments with their fix-ups, code entries, exports and resources.
#include "runtime/loader/module_header.h"
#include "runtime/loader/loader.h"

#include "frame/data_segment.h"
#include "frame/entry.h"
#include "include/veldrin/veldrin.h"
#include "resources/window_blocks.h"

namespace veldrin {
namespace {

void* const kCodeEntries[] = {
    reinterpret_cast<void*>(&ModuleInitialiser),  // kInitialiserCodeEntry
};

const cwrun::ModuleExport kExports[] = {
    {VELDRIN_ORDINAL_CALENDAR, "CALENDAR", reinterpret_cast<void*>(&CALENDAR)},
    {VELDRIN_ORDINAL_CALENDAR1, "CALENDAR1", reinterpret_cast<void*>(&CALENDAR1)},
    {VELDRIN_ORDINAL_GLOBAL_REQUEST, VELDRIN_GLOBAL_REQUEST_NAME, &veldrin_global_request},
    {VELDRIN_ORDINAL_GLOBAL_RESPONSE, VELDRIN_GLOBAL_RESPONSE_NAME, &veldrin_global_response},
};

}  // namespace
}  // namespace veldrin

extern "C" __attribute__((visibility("default"))) const cwrun::ModuleHeader CWRUN_MODULE_HEADER = {
    .magic = cwrun::kModuleHeaderMagic,
    .residentName = "VELDRIN",
    .heapSize = veldrin::kLocalHeapSize,
    .entry = &veldrin::LibraryEntry,
    .dataSegment = veldrin::AutomaticDataSegment.data(),
    .dataSegmentSize = veldrin::AutomaticDataSegment.size(),
    .readOnlySegment = veldrin::ReadOnlySegment.data(),
    .readOnlySegmentSize = veldrin::ReadOnlySegment.size(),
    .codeEntries = veldrin::kCodeEntries,
    .codeEntryCount = std::size(veldrin::kCodeEntries),
    .fixups = veldrin::kSegmentFixups.data(),
    .fixupCount = veldrin::kSegmentFixups.size(),
    .exports = veldrin::kExports,
    .exportCount = std::size(veldrin::kExports),
    .resources = veldrin::kWindowResources,
    .resourceCount = static_cast<uint16_t>(veldrin::kWindowResourceCount),
};

namespace {

// A host linked with the library never calls the runtime's loader: the library
// announces itself when the system loader maps it, and is started exactly as
// that loader would start it. Defined after the header, which is initialised
// first in this file.
[[maybe_unused]] const bool kAnnounced = (cwrun::StartSystemLoadedModule(CWRUN_MODULE_HEADER), true);

}  // namespace

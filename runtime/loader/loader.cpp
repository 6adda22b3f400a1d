#include "runtime/loader/loader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <dlfcn.h>
#include <link.h>

#include "runtime/base/hex.h"
#include "runtime/base/message_text.h"
#include "runtime/loader/library_file.h"
#include "runtime/loader/setup.h"
#include "runtime/windows/definition_cache.h"

namespace cwrun {
namespace {

// Owns the loaded modules. Callers keep plain Module pointers, which stay good when the vector
// grows because each module is allocated on its own.
std::vector<std::unique_ptr<Module>>& LoadedModules() {
  static std::vector<std::unique_ptr<Module>> modules;
  return modules;
}

// Entries copied from the resource tables of the loaded modules, in load order. Their data still
// lies in the modules, so they must be taken out before a library is closed.
std::vector<ModuleResource>& Resources() {
  static std::vector<ModuleResource> resources;
  return resources;
}


// Set while LoadModule has the library open: the library's own load-time
// announcement is then this load, which runs its entry with the options given.
thread_local bool tLoadingModule = false;

// The system loader's reason, without the /proc/self/fd name it was given,
// which says nothing to the user: the path is said once, by the caller.
std::string DlError(const std::string& loaderName) {
  const char* given = dlerror();
  std::string reason = given != nullptr ? given : "unknown reason";
  if (reason.starts_with(loaderName + ": ")) reason.erase(0, loaderName.size() + 2);
  for (size_t at = reason.find(loaderName); at != std::string::npos; at = reason.find(loaderName, at))
    reason.replace(at, loaderName.size(), "the library");
  return EscapeUnprintableBytes(reason);
}

// An empty segment needs no address; any other needs one and must keep within the size limit.
bool SegmentFits(const uint8_t* base, uint32_t size) {
  return size == 0 || (base != nullptr && size <= kMaxSegmentSize);
}

// Tests what the later steps index or follow without looking again: AllocateSelectors, ApplyFixups
// and the export lookups rely on it. Each table is tested for null before its entries are read.
// Nothing has been allocated yet, so a failure leaves only the handle to close.
Status CheckHeader(const ModuleHeader& header) {
  if (header.magic != kModuleHeaderMagic) return Failure("the module header has the wrong magic number");
  if (header.residentName == nullptr || header.residentName[0] == '\0') return Failure("the module has no resident name");
  if (header.entry == nullptr) return Failure("the module has no entry");
  if (header.dataSegment == nullptr || header.dataSegmentSize == 0 || header.dataSegmentSize > kMaxSegmentSize)
    return Failure("the module's data segment is missing or larger than 64 KiB");
  if (!SegmentFits(header.readOnlySegment, header.readOnlySegmentSize))
    return Failure("the module's read-only segment is larger than 64 KiB");
  if (header.codeEntryCount > 0 && header.codeEntries == nullptr) return Failure("the module's code entries are missing");
  for (uint16_t i = 0; i < header.codeEntryCount; ++i)
    if (header.codeEntries[i] == nullptr) return Failure("code entry " + std::to_string(i) + " is null");
  if (header.fixupCount > 0 && header.fixups == nullptr) return Failure("the module's fix-ups are missing");
  for (uint16_t i = 0; i < header.fixupCount; ++i) {
    const SegmentFixup& fixup = header.fixups[i];
    // Fix-ups can only lie in the two data segments; any other segment number gets size 0 and
    // fails the next test.
    const uint32_t size = fixup.segment == kDataSegment       ? header.dataSegmentSize
                          : fixup.segment == kReadOnlySegment ? header.readOnlySegmentSize
                                                              : 0;
    // The size is tested first because size - 4 would wrap around below 4. In a segment of 16
    // bytes the last offset allowed is 12, for the bytes 12 to 15.
    if (size < 4 || fixup.offset > size - 4)
      return Failure("fix-up " + std::to_string(i) + " lies outside its segment");
    // Code entries are numbered from kCodeEntry up: with three of them, kCodeEntry + 2 is the last
    // target that passes.
    if (fixup.target >= kCodeEntry + header.codeEntryCount ||
        (fixup.target == kReadOnlySegment && header.readOnlySegmentSize == 0))
      return Failure("fix-up " + std::to_string(i) + " names no segment");
  }
  if (header.exportCount > 0 && header.exports == nullptr) return Failure("the module's export table is missing");
  for (uint16_t i = 0; i < header.exportCount; ++i) {
    const ModuleExport& entry = header.exports[i];
    if (entry.name == nullptr || entry.address == nullptr) return Failure("export " + std::to_string(i) + " is incomplete");
    // A lookup by ordinal stops at the first match, so a second export with the same ordinal could
    // never be reached.
    for (uint16_t j = 0; j < i; ++j)
      if (header.exports[j].ordinal == entry.ordinal) return Failure("two exports share ordinal " + std::to_string(entry.ordinal));
  }
  if (header.resourceCount > 0 && header.resources == nullptr) return Failure("the module's resources are missing");
  for (uint16_t i = 0; i < header.resourceCount; ++i) {
    const ModuleResource& resource = header.resources[i];
    if (resource.name == nullptr || (resource.size > 0 && resource.data == nullptr))
      return Failure("resource " + std::to_string(i) + " is incomplete");
  }
  return Success();
}

// Serves a full unload and also an allocation that stopped halfway. The fields are set to 0, so
// the module no longer names selectors that may be given out again.
void FreeSelectors(Module& module) {
  for (uint16_t selector : module.codeSelectors) FreeSelector(selector);
  module.codeSelectors.clear();
  FreeSelector(module.readOnlySelector);
  FreeSelector(module.dataSelector);
  module.readOnlySelector = module.dataSelector = module.instance = 0;
}

// Undoes a load that got as far as the selectors.
void Discard(Module& module) {
  ForgetRegistration(module.instance);
  FreeSelectors(module);
  if (module.handle != nullptr) {
    dlclose(module.handle);
    CloseUnusedLibraryFiles();
  }
}

Status AllocateSelectors(Module& module) {
  const ModuleHeader& header = *module.header;
  module.dataSelector = AllocateSelector(Segment{header.dataSegment, header.dataSegmentSize, SegmentKind::kData});
  if (header.readOnlySegmentSize > 0)
    module.readOnlySelector =
        AllocateSelector(Segment{header.readOnlySegment, header.readOnlySegmentSize, SegmentKind::kData});
  // AllocateSelector gives 0 when no selector is left. `complete` then ends the loop at once, and
  // the selectors obtained so far are already in the module, where FreeSelectors finds them.
  bool complete = module.dataSelector != 0 && (header.readOnlySegmentSize == 0 || module.readOnlySelector != 0);
  for (uint16_t i = 0; complete && i < header.codeEntryCount; ++i) {
    // A code selector's segment is the function itself; only offset 0 names it.
    const uint16_t selector =
        AllocateSelector(Segment{static_cast<uint8_t*>(header.codeEntries[i]), 1, SegmentKind::kCode});
    complete = selector != 0;
    if (complete) module.codeSelectors.push_back(selector);
  }
  if (!complete) {
    FreeSelectors(module);
    return Failure("the selector table is full");
  }
  // The data selector doubles as the instance, the value under which the module's initialisers are
  // later looked up.
  module.instance = module.dataSelector;
  return Success();
}

// Fills in the selector half of each four-byte far pointer and leaves the offset in its first two
// bytes alone. Selector 0x1234 for a fix-up at offset 8 puts 0x34 in byte 10 and 0x12 in byte 11,
// on a big-endian machine too. The read-only segment is patched the same way, so its memory must
// be writable here.
void ApplyFixups(const Module& module) {
  const ModuleHeader& header = *module.header;
  for (uint16_t i = 0; i < header.fixupCount; ++i) {
    const SegmentFixup& fixup = header.fixups[i];
    const uint16_t selector = fixup.target == kDataSegment       ? module.dataSelector
                              : fixup.target == kReadOnlySegment ? module.readOnlySelector
                                                                 : module.codeSelectors[fixup.target - kCodeEntry];
    uint8_t* segment = fixup.segment == kDataSegment ? header.dataSegment : header.readOnlySegment;
    segment[fixup.offset + 2] = static_cast<uint8_t>(selector);
    segment[fixup.offset + 3] = static_cast<uint8_t>(selector >> 8);
  }
}

// The entry gives only 0 for a failure; the services it called know why.
std::string WhyEntryFailed(const Module& module, uint16_t heapSize, const SetupCounts& before) {
  if (LocalInitRefused(module.dataSelector))
    return "no local heap of " + Hex(heapSize) + " bytes in the data segment of " +
           Hex(module.header->dataSegmentSize) + " bytes";
  if (SetupCallCounts().attach > before.attach && !LastAttachRefusal().empty())
    return "the runtime refused to attach: " + LastAttachRefusal();
  return "the entry returned 0";
}

// dlsym also searches the library's dependencies; a header found there is not
// this library's.
bool HeaderBelongsTo(void* handle, const void* header) {
  Dl_info info{};
  link_map* map = nullptr;
  // Compares the base of the library that holds the header with the load address behind the
  // handle. The two agree for a shared object linked at address 0, as is usual.
  if (dladdr(header, &info) == 0 || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  return info.dli_fbase != nullptr && reinterpret_cast<uintptr_t>(info.dli_fbase) == map->l_addr;
}

// Opening a library that is already mapped gives the same header address, so a module is also
// found when it is loaded through another path.
Module* FindLoaded(const ModuleHeader* header) {
  for (auto& module : LoadedModules())
    if (module->header == header) return module.get();
  return nullptr;
}

// Everything after the header is found; on failure nothing of the load is left
// (the handle is closed).
Result<Module*> Load(void* handle, const ModuleHeader& header, const std::string& where, const LoadOptions& options) {
  auto closeHandle = [&] {
    if (handle == nullptr) return;
    dlclose(handle);
    CloseUnusedLibraryFiles();
  };
  if (Status checked = CheckHeader(header); !checked) {
    closeHandle();
    return Failure(where.empty() ? checked.Reason() : where + ": " + checked.Reason());
  }
  auto module = std::make_unique<Module>();
  module->handle = handle;
  module->header = &header;
  module->residentName = header.residentName;
  if (Status allocated = AllocateSelectors(*module); !allocated) {
    closeHandle();
    return Failure(module->residentName + ": " + allocated.Reason());
  }
  ApplyFixups(*module);

  const uint16_t heapSize = options.heapSize.value_or(header.heapSize);
  const SetupCounts before = SetupCallCounts();
  if (header.entry(module->instance, module->dataSelector, heapSize) == 0) {
    const std::string reason =
        module->residentName + ": the library entry failed: " + WhyEntryFailed(*module, heapSize, before);
    Discard(*module);
    return Failure(reason);
  }

  const std::span<const ModuleResource> resources(header.resources, header.resourceCount);
  AddResources(resources);
  if (options.startModule) {
    auto started = CallModuleInitialiser(module->instance, 0);
    if (!started) {
      const std::string reason = module->residentName + ": cannot start the module: " + started.Reason();
      RemoveResources(resources);
      Discard(*module);
      return Failure(reason);
    }
    module->initialiserResult = started.Value();
  }
  module->usageCount = 1;
  LoadedModules().push_back(std::move(module));
  return LoadedModules().back().get();
}

}  // namespace

Result<Module*> LoadModule(const std::string& path, const LoadOptions& options) {
  // dlopen("") would hand back the program itself.
  if (path.empty()) return Failure("an empty module name names no library");
  const std::string failed = "cannot load the library " + QuoteForMessage(path, '\'') + ": ";
  auto opened = OpenCheckedLibrary(path);
  if (!opened) return Failure(failed + opened.Reason());
  const std::string& loaderName = opened.Value();
  dlerror();
  tLoadingModule = true;
  void* handle = dlopen(loaderName.c_str(), RTLD_NOW | RTLD_LOCAL);
  tLoadingModule = false;
  if (handle == nullptr) {
    const std::string reason = failed + DlError(loaderName);
    CloseUnusedLibraryFiles();
    return Failure(reason);
  }
  dlerror();
  const auto* header = static_cast<const ModuleHeader*>(dlsym(handle, kModuleHeaderSymbol));
  if (header == nullptr || !HeaderBelongsTo(handle, header)) {
    dlerror();
    dlclose(handle);
    CloseUnusedLibraryFiles();
    return Failure(failed + "it has no module header (" + kModuleHeaderSymbol + ")");
  }
  if (Module* loaded = FindLoaded(header)) {
    dlclose(handle);  // the first load holds the library open
    ++loaded->usageCount;
    return loaded;
  }
  auto loaded = Load(handle, *header, "", options);
  if (!loaded) return Failure(failed + loaded.Reason());
  return loaded;
}

// The header's address is kept in the module, so the header must outlive it. With no handle,
// freeing such a module unmaps nothing. The resident name may still be null here, as CheckHeader
// has not run.
Result<Module*> LoadLinkedModule(const ModuleHeader& header, const LoadOptions& options) {
  if (Module* loaded = FindLoaded(&header)) {
    ++loaded->usageCount;
    return loaded;
  }
  return Load(nullptr, header, header.residentName != nullptr ? header.residentName : "a linked module", options);
}

void StartSystemLoadedModule(const ModuleHeader& header) {
  if (tLoadingModule) return;
  // Nothing is there to report to: a module that cannot start has no window
  // definitions, which its first dialog call then says.
  (void)LoadLinkedModule(header);
}

void FreeModule(Module* module) {
  auto& modules = LoadedModules();
  // The pointer is only compared, not followed, so null or a module already freed is simply not
  // found.
  const auto found = std::find_if(modules.begin(), modules.end(), [&](const auto& m) { return m.get() == module; });
  // The end test comes first, so the count is touched only in a listed module. After two loads the
  // first call leaves 1 and returns, and the second reaches 0 and goes on.
  if (found == modules.end() || --module->usageCount > 0) return;
  // The header lies in the library too, so its resource table has to be read before Discard closes
  // the handle.
  RemoveResources(std::span<const ModuleResource>(module->header->resources, module->header->resourceCount));
  Discard(*module);
  // This destroys the Module; pointers to it held by callers dangle from here on.
  modules.erase(found);
}

void* GetProcAddress(const Module& module, uint16_t ordinal) {
  const ModuleHeader& header = *module.header;
  for (uint16_t i = 0; i < header.exportCount; ++i)
    if (header.exports[i].ordinal == ordinal) return header.exports[i].address;
  return nullptr;
}

// Names must match exactly, case included. CheckHeader does not compare names, so of two equal
// ones the first in the table is found.
void* GetProcAddress(const Module& module, std::string_view name) {
  const ModuleHeader& header = *module.header;
  for (uint16_t i = 0; i < header.exportCount; ++i)
    if (header.exports[i].name == name) return header.exports[i].address;
  return nullptr;
}

Result<uint16_t> CallModuleInitialiser(uint16_t instance, uint16_t argument) {
  // Works on its own copy of the list, so an initialiser that registers another does not disturb
  // the loop; the new one is not called in this pass.
  const std::vector<ModuleInitialiserFunction> initialisers = RegisteredInitialisers(instance);
  if (initialisers.empty()) {
    const std::string& why = LastRegistrationError();
    return Failure("no module initialiser is registered for instance " + std::to_string(instance) +
                   (why.empty() ? "" : " (" + why + ")"));
  }
  uint16_t result = 0;
  // The initialisers run in list order with the same argument, and the result of the last one is
  // what the caller gets.
  for (ModuleInitialiserFunction initialiser : initialisers) result = initialiser(argument);
  return result;
}

namespace {

// The windows read their definitions from the blocks handed down here.
void HandDownDefinitions() {
  // Built anew from the resources still listed after each change, so the blocks of a removed
  // module are not among them. Other resource types and entries without data are passed over.
  std::vector<StoredDefinitions> blocks;
  for (const ModuleResource& resource : Resources())
    if (resource.type == kResourceWindowDefinitions && resource.data != nullptr)
      blocks.push_back({resource.name, resource.data, resource.size});
  SetDefinitionBlocks(std::move(blocks));
}

}  // namespace

void AddResources(std::span<const ModuleResource> resources) {
  Resources().insert(Resources().end(), resources.begin(), resources.end());
  HandDownDefinitions();
}

void RemoveResources(std::span<const ModuleResource> resources) {
  auto& all = Resources();
  for (const ModuleResource& resource : resources) {
    // Takes out one matching entry for each resource given, so an equal entry added a second time
    // stays until its own removal.
    const auto found = std::find_if(all.begin(), all.end(), [&](const ModuleResource& r) {
      return r.type == resource.type && r.name == resource.name && r.data == resource.data && r.size == resource.size;
    });
    if (found != all.end()) all.erase(found);
  }
  HandDownDefinitions();
}

// A view of the living list: the next AddResources or RemoveResources can leave it dangling, so it
// must not be kept across a load or a free, nor handed to either of them.
std::span<const ModuleResource> AllResources() { return Resources(); }

}  // namespace cwrun

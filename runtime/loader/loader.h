#pragma once
// The loader stand-in: loads a library, gives its segments selectors, applies
// its fix-ups, calls its entry, then its module initialiser with 0.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/loader/module_header.h"
#include "runtime/base/result.h"
#include "runtime/loader/selectors.h"

namespace cwrun {

struct LoadOptions {
  std::optional<uint16_t> heapSize;  // instead of the module header's
  bool startModule = true;           // call the module initialiser with 0 after the entry
};

// A library's instance handle is its data segment's selector, as for a 16-bit
// library with one data segment.
struct Module {
  void* handle = nullptr;  // from dlopen; null for a linked module
  const ModuleHeader* header = nullptr;
  std::string residentName;
  uint16_t instance = 0;
  uint16_t dataSelector = 0;
  uint16_t readOnlySelector = 0;  // 0 when the library has no read-only segment
  uint16_t initialiserResult = 0;  // what the initialiser gave for 0
  std::vector<uint16_t> codeSelectors;  // one per code entry
  int usageCount = 0;
};

// Loading a library that is already loaded (dlopen gives the same handle) does
// not run its entry or initialiser again: it counts one more use of the same
// Module, whose options are those of the first load.
Result<Module*> LoadModule(const std::string& path, const LoadOptions& options = {});
// A module whose header is linked into the program: loaded the same way, but
// without dlopen (its Module has no handle).
Result<Module*> LoadLinkedModule(const ModuleHeader& header, const LoadOptions& options = {});
// The library announces itself when the system loader maps it (a host linked
// with it): it is loaded as a linked module, unless LoadModule is opening it.
void StartSystemLoadedModule(const ModuleHeader& header);
// One use less; at none the module's resources and selectors go and the
// library is closed. The library itself does nothing at unload.
void FreeModule(Module* module);
void* GetProcAddress(const Module& module, uint16_t ordinal);
void* GetProcAddress(const Module& module, std::string_view name);

// The initialiser that RegisterModule found for this instance, called with the argument.
Result<uint16_t> CallModuleInitialiser(uint16_t instance, uint16_t argument);

// Resources of every loaded module (and any a test adds); their window
// definitions are handed down to the windows on every change.
void AddResources(std::span<const ModuleResource> resources);
void RemoveResources(std::span<const ModuleResource> resources);
std::span<const ModuleResource> AllResources();

}  // namespace cwrun

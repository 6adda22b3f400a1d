#include "runtime/accessibility/accessibility.h"

#include <dlfcn.h>
#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>

#include "runtime/accessibility/accessibility_switch.h"
#include "runtime/accessibility/plugin_interface.h"
#include "runtime/base/message_text.h"
#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

// The module is installed beside the runtime, and built beside it in the build tree.
std::string ModuleBesideRuntime() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&AccessibilityActive), &info) == 0 || info.dli_fname == nullptr)
    return kAccessibilityModuleFile;
  return (std::filesystem::path(info.dli_fname).parent_path() / kAccessibilityModuleFile).string();
}

const AccessibilityModule* LoadModule(std::string& reason) {
  const std::string path = ModuleBesideRuntime();
  // Never unloaded: the module registers types with GLib for the process's life.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    reason = why ? why : "cannot open " + path;
    return nullptr;
  }
  const AccessibilityModule* (*entry)() = nullptr;
  const AccessibilityModule* module = ResolveSymbol(library, kAccessibilityModuleSymbol, entry) ? entry() : nullptr;
  if (module == nullptr || module->version != kAccessibilityModuleVersion) {
    reason = path + " is not this runtime's accessibility module";
    return nullptr;
  }
  if (!module->start(program_invocation_short_name, &reason)) return nullptr;
  return module;
}

std::mutex gAskedMutex;
std::future<bool> gAsked;

bool Wanted() {
  std::lock_guard lock(gAskedMutex);
  return gAsked.valid() ? gAsked.get() : AccessibilityWanted();
}

// Decided once: the first window the screen shows asks.
const AccessibilityModule* Module() {
  static const AccessibilityModule* module = [] () -> const AccessibilityModule* {
    if (!Wanted()) return nullptr;
    std::string reason;
    const AccessibilityModule* loaded = LoadModule(reason);
    // The dialogs still work without it; a person who asked for it is told why.
    if (loaded == nullptr) {
      const std::string line = "veldrin: accessibility is not available: " + EscapeUnprintableBytes(reason) + "\n";
      std::fputs(line.c_str(), stderr);
    }
    return loaded;
  }();
  return module;
}

}  // namespace

void AccessibilityPrepare() {
  std::lock_guard lock(gAskedMutex);
  if (gAsked.valid()) return;
  AccessibilityAsk ask = AccessibilityQuestion();
  // A thread only for a bus to ask.
  if (ask.bus) {
    gAsked = std::async(std::launch::async, std::move(ask.bus));
    return;
  }
  std::promise<bool> known;
  known.set_value(ask.answer);
  gAsked = known.get_future();
}

bool AccessibilityActive() { return Module() != nullptr; }

void AccessibilityWindowOpened(const Window& window) {
  if (const AccessibilityModule* module = Module()) module->windowOpened(window);
}

void AccessibilityWindowClosed(const Window& window) {
  if (const AccessibilityModule* module = Module()) module->windowClosed(window);
}

void AccessibilityAnnounce(const Window& window) {
  if (const AccessibilityModule* module = Module()) module->announce(window);
}

bool AccessibilityKeyEvent(const ReaderKeyEvent& key) {
  const AccessibilityModule* module = Module();
  return module != nullptr && module->keyEvent(key);
}

namespace {
constexpr int kIdleWakeMs = 20;
constexpr int kBusyWakeMs = 2;
constexpr auto kBusySpell = std::chrono::seconds(1);
std::chrono::steady_clock::time_point gLastServed;
}  // namespace

bool AccessibilityServe() {
  const AccessibilityModule* module = Module();
  if (module == nullptr) return false;
  const AccessibilityService served = module->serve();
  if (served != AccessibilityService::Idle) gLastServed = std::chrono::steady_clock::now();
  return served == AccessibilityService::Input;
}

int AccessibilityWakeMs() {
  return std::chrono::steady_clock::now() - gLastServed < kBusySpell ? kBusyWakeMs : kIdleWakeMs;
}

}  // namespace cwrun

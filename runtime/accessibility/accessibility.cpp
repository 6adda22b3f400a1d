#include "runtime/accessibility/accessibility.h"

#include <dlfcn.h>
#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/accessibility/accessibility_switch.h"
#include "runtime/accessibility/plugin_interface.h"
#include "runtime/base/beside_runtime.h"
#include "runtime/base/message_text.h"
#include "runtime/base/resolve_symbol.h"
#include "runtime/windows/cancel.h"

namespace cwrun {
namespace {

const AccessibilityModule* LoadModule(std::string& reason) {
  // Installed beside the runtime, and built beside it in the build tree.
  const std::string path = FileBesideRuntime(kAccessibilityModuleFile);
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

// The question's calls have time limits, but libdbus authenticates a new
// connection with none: a bus that takes the connection and never answers
// would hold the window for good. The answer is awaited this long, and a
// cancel ends the wait; a question left unanswered is taken for "no".
constexpr auto kLongestAnswer = std::chrono::seconds(2);
constexpr auto kCancelLook = std::chrono::milliseconds(20);

bool Wanted() {
  AccessibilityPrepare();
  std::lock_guard lock(gAskedMutex);
  const auto deadline = std::chrono::steady_clock::now() + kLongestAnswer;
  while (gAsked.wait_for(kCancelLook) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() < deadline && !CancelRequested()) continue;
    gAsked = {};  // the asking thread, detached, may be blocked for good
    return false;
  }
  return gAsked.get();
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
  // A thread only for a bus to ask: a detached one and a promise, not
  // std::async, as an answer that never comes must not hold up whoever lets
  // go of the future.
  auto answer = std::make_shared<std::promise<bool>>();
  gAsked = answer->get_future();
  if (!ask.bus) {
    answer->set_value(ask.answer);
    return;
  }
  std::thread([answer, question = std::move(ask.bus)] { answer->set_value(question()); }).detach();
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

void AccessibilityBeforeWait(std::vector<pollfd>& descriptors, int& timeoutMs) {
  if (const AccessibilityModule* module = Module()) module->beforeWait(&descriptors, &timeoutMs);
}

bool AccessibilityAfterWait(std::span<const pollfd> busDescriptors) {
  const AccessibilityModule* module = Module();
  if (module == nullptr) return false;
  return module->afterWait(busDescriptors.data(), busDescriptors.size()) == AccessibilityService::Input;
}

}  // namespace cwrun

// The C interface of include/veldrin/cwrun.h over the loader and the drivers. No
// exception leaves it, and none of it runs while another thread has a dialog open.
#include "veldrin/cwrun.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/beside_runtime.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/driver.h"
#include "runtime/services/handover.h"
#include "runtime/loader/loader.h"
#include "runtime/drivers/screen/parent_window.h"
#include "runtime/services/names.h"
#include "runtime/drivers/screen/screen_driver.h"
#include "runtime/drivers/script/script.h"
#include "runtime/drivers/script/standard_output.h"

// The handle a C caller holds. It has no destructor that frees the module: cwrun_free_module gives
// back both, the module first.
struct CwrunModule {
  cwrun::Module* module;
};

namespace {

// The library is installed beside the runtime. A bare name would not be
// searched for, so without the runtime's own path there is none.
std::optional<std::string> LibraryBesideRuntime() {
  const std::optional<std::filesystem::path> directory = cwrun::RuntimeDirectory();
  if (!directory) return std::nullopt;
  return (*directory / "libveldrin.so.1").string();
}

// The view need not end in a zero, so its length goes in as the precision, held to INT_MAX because
// printf takes an int there. Text too long is cut and still ended: "too short" in a buffer of 8
// becomes "too sho".
void WriteError(char* error, size_t errorSize, std::string_view reason) noexcept {
  if (error != nullptr && errorSize > 0)
    std::snprintf(error, errorSize, "%.*s", static_cast<int>(std::min<size_t>(reason.size(), INT_MAX)), reason.data());
}

// Owns the script driver in use. Callers take it out of SetDriver's hands, or set another driver,
// before they destroy it here, so that no driver in use is a destroyed one.
std::unique_ptr<cwrun::ScriptDriver>& ActiveScript() {
  static std::unique_ptr<cwrun::ScriptDriver> script;
  return script;
}

// Runs one call of the interface: -1 (or its failure value) with the reason
// written when another thread has a dialog open or anything throws.
template <class Value, class Call>
Value Guarded(Value failed, char* error, size_t errorSize, Call&& call) noexcept {
  try {
    // Held until `call` has returned, so the admission covers the whole call and not just the
    // test.
    cwrun::DialogAdmission admission;
    if (!admission.Admitted()) {
      WriteError(error, errorSize, cwrun::kAnotherThreadsDialog);
      return failed;
    }
    return call();
  } catch (...) {
    WriteError(error, errorSize, cwrun::DescribeCurrentException());
  }
  return failed;
}

}  // namespace

extern "C" {

CwrunModule* cwrun_load_module(const char* path, char* error, size_t errorSize) {
  return Guarded<CwrunModule*>(nullptr, error, errorSize, [&]() -> CwrunModule* {
    // A null path means the installed library; an empty string is passed on as a path.
    const std::optional<std::string> library = path != nullptr ? std::string(path) : LibraryBesideRuntime();
    cwrun::Result<cwrun::Module*> loaded =
        library ? cwrun::LoadModule(*library)
                : cwrun::Result<cwrun::Module*>(cwrun::Failure("cannot find the installed library: the runtime "
                                                               "does not know its own folder"));
    if (!loaded) {
      WriteError(error, errorSize, loaded.Reason());
      // Kept besides the caller's buffer, so that cwrun_last_error can tell the reason to a caller
      // that passed none.
      cwrun::SetCallError(loaded.Reason());
      return nullptr;
    }
    // The handle's allocation can throw when the module is already loaded and nobody owns it yet:
    // it is freed here, and Guarded reports the exception.
    try {
      return new CwrunModule{loaded.Value()};
    } catch (...) {
      cwrun::FreeModule(loaded.Value());
      throw;
    }
  });
}

void cwrun_free_module(CwrunModule* module) {
  if (module == nullptr) return;
  Guarded(0, nullptr, 0, [&] {
    cwrun::FreeModule(module->module);
    delete module;
    return 0;
  });
}

void* cwrun_get_proc_address(const CwrunModule* module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  return cwrun::GetProcAddress(*module->module, std::string_view(name));
}

void* cwrun_get_proc_ordinal(const CwrunModule* module, unsigned ordinal) {
  // Ordinals have 16 bits. Without this test the cast below would turn 0x10001 into 1 and find the
  // wrong function.
  if (module == nullptr || ordinal > 0xFFFF) return nullptr;
  return cwrun::GetProcAddress(*module->module, static_cast<uint16_t>(ordinal));
}

int cwrun_use_script(const char* script, char* error, size_t errorSize) {
  return Guarded(-1, error, errorSize, [&] {
    // Parsed before anything is changed, so a script with an error leaves the current driver in
    // place. Null counts as an empty script.
    auto parsed = cwrun::ParseScript(script != nullptr ? script : "");
    if (!parsed) {
      WriteError(error, errorSize, parsed.Reason());
      return -1;
    }
    auto& active = ActiveScript();
    // The assignment below destroys the previous script driver, so it must be out of use first.
    cwrun::SetDriver(nullptr);
    active = std::make_unique<cwrun::ScriptDriver>(std::move(parsed).Value(), cwrun::ScriptOutput());
    cwrun::SetDriver(active->AsDriver());
    cwrun::ClearHandedOverText();
    return 0;
  });
}

int cwrun_use_screen(char* error, size_t errorSize) {
  return Guarded(-1, error, errorSize, [&] {
    auto screen = cwrun::OpenScreenDriver();
    if (!screen) {
      WriteError(error, errorSize, screen.Reason());
      return -1;
    }
    // The new driver is set before the script driver is destroyed; a screen that cannot be opened
    // has returned above with the old driver still in use.
    cwrun::SetDriver(screen.Value());
    ActiveScript().reset();
    cwrun::ClearHandedOverText();
    return 0;
  });
}

int cwrun_use_default_driver(void) {
  return Guarded(-1, nullptr, 0, [&] {
    cwrun::UseDefaultDriver();
    ActiveScript().reset();
    return 0;
  });
}

// Null or empty text takes the setting away; text that cannot be parsed leaves it as it was.
int cwrun_set_parent(const char* parent, char* error, size_t errorSize) {
  return Guarded(-1, error, errorSize, [&] {
    if (parent == nullptr || *parent == '\0') {
      cwrun::SetParentWindowSetting(std::nullopt);
      return 0;
    }
    auto parsed = cwrun::ParseParentWindow(parent);
    if (!parsed) {
      WriteError(error, errorSize, parsed.Reason());
      return -1;
    }
    cwrun::SetParentWindowSetting(std::move(parsed).Value());
    return 0;
  });
}

// Works as cwrun_set_parent does: null or empty removes the override, and a parse error changes
// nothing.
int cwrun_set_names(const char* names, char* error, size_t errorSize) {
  return Guarded(-1, error, errorSize, [&] {
    if (names == nullptr || *names == '\0') {
      cwrun::SetNamesSettingOverride(std::nullopt);
      return 0;
    }
    auto parsed = cwrun::ParseNamesSetting(names);
    if (!parsed) {
      WriteError(error, errorSize, parsed.Reason());
      return -1;
    }
    cwrun::SetNamesSettingOverride(parsed.Value());
    return 0;
  });
}

// The pointer belongs to this thread's copy and holds until the same thread calls again. Null
// means that there is no text, or that copying it threw.
const char* cwrun_handed_over_text(void) {
  // Per thread, so that one thread's text is not replaced while it reads it.
  thread_local std::optional<std::string> handedOver;
  try {
    handedOver = cwrun::LastHandedOverText();
  } catch (...) {
    handedOver.reset();
  }
  return handedOver ? handedOver->c_str() : nullptr;
}

const char* cwrun_last_error(void) { return cwrun::CallError().c_str(); }

}  // extern "C"

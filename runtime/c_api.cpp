// The C interface of include/cwrun.h over the loader and the drivers.
#include "cwrun.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "runtime/driver.h"
#include "runtime/handover.h"
#include "runtime/loader.h"
#include "runtime/screen/screen_driver.h"
#include "runtime/script.h"

#include <dlfcn.h>

#include <filesystem>

struct CwrunModule {
  cwrun::Module* module;
};

namespace {

// The library is installed beside the runtime.
std::string LibraryBesideRuntime() {
  Dl_info info{};
  // dladdr names the file that holds this very function, whose directory is then searched for the
  // library; without that name only the bare library name is left.
  if (dladdr(reinterpret_cast<void*>(&cwrun_load_module), &info) == 0 || info.dli_fname == nullptr)
    return "libveldrin.so.1";
  return (std::filesystem::path(info.dli_fname).parent_path() / "libveldrin.so.1").string();
}

void WriteError(char* error, size_t errorSize, const std::string& reason) {
  // The "%s" keeps a percent sign in the reason from being read as a format. A long reason is cut
  // to errorSize - 1 characters and still terminated.
  if (error != nullptr && errorSize > 0) std::snprintf(error, errorSize, "%s", reason.c_str());
}

std::unique_ptr<cwrun::ScriptDriver>& ActiveScript() {
  // Owns the script driver between calls; empty once the screen has been chosen.
  static std::unique_ptr<cwrun::ScriptDriver> script;
  return script;
}

std::optional<std::string>& HandedOver() {
  // Keeps the text alive after cwrun_handed_over_text returns its pointer.
  static std::optional<std::string> text;
  return text;
}

}  // namespace

extern "C" {

CwrunModule* cwrun_load_module(const char* path, char* error, size_t errorSize) {
  auto loaded = cwrun::LoadModule(path != nullptr ? std::string(path) : LibraryBesideRuntime());
  if (!loaded) {
    WriteError(error, errorSize, loaded.Reason());
    return nullptr;
  }
  return new CwrunModule{loaded.Value()};
}

void* cwrun_get_proc_address(const CwrunModule* module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  return cwrun::GetProcAddress(*module->module, std::string_view(name));
}

void* cwrun_get_proc_ordinal(const CwrunModule* module, unsigned ordinal) {
  // Ordinals are 16 bits wide; without this test the cast below would turn 0x10001 into ordinal 1.
  if (module == nullptr || ordinal > 0xFFFF) return nullptr;
  return cwrun::GetProcAddress(*module->module, static_cast<uint16_t>(ordinal));
}

int cwrun_use_script(const char* script, char* error, size_t errorSize) {
  // Parsing comes before any change, so a script that fails leaves the current driver in place. A
  // null script is parsed as an empty one.
  auto parsed = cwrun::ParseScript(script != nullptr ? script : "");
  if (!parsed) {
    WriteError(error, errorSize, parsed.Reason());
    return -1;
  }
  auto& active = ActiveScript();
  // The assignment below destroys the previous script driver, so it is first taken out of use.
  cwrun::SetDriver(nullptr);
  active = std::make_unique<cwrun::ScriptDriver>(std::move(parsed).Value(), std::cout);
  cwrun::SetDriver(active->AsDriver());
  cwrun::ClearHandedOverText();
  return 0;
}

int cwrun_use_screen(char* error, size_t errorSize) {
  auto screen = cwrun::OpenScreenDriver();
  if (!screen) {
    WriteError(error, errorSize, screen.Reason());
    return -1;
  }
  // The screen takes over before the script driver is destroyed; the other order would leave a
  // destroyed driver installed for a moment.
  cwrun::SetDriver(screen.Value());
  ActiveScript().reset();
  cwrun::ClearHandedOverText();
  return 0;
}

const char* cwrun_handed_over_text(void) {
  // The copy is replaced on each call, so a pointer returned earlier must not be used after the
  // next one. Null means there is no text.
  HandedOver() = cwrun::LastHandedOverText();
  return HandedOver() ? HandedOver()->c_str() : nullptr;
}

}  // extern "C"

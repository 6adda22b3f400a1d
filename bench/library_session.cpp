/*
 * Loads the dialog library and supplies what the benchmarks and the soak need to run it. The two
 * exports are looked up once and kept as function pointers; a caller registers a driver, then
 * calls through them. InsideDialog is such a driver and passes the live window to the caller's
 * function at each wait. BindAllOf works from a stored definition instead, building blank
 * variables so that a window can be opened without a dialog call. A failed load, parse or
 * definition read ends the process with status 2.
 */
#include "bench/library_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/definitions/definition.h"
#include "runtime/loader/loader.h"

namespace veldrin_bench {

namespace {

[[noreturn]] void Exit(const std::string& why) {
  std::fprintf(stderr, "veldrin bench: %s\n", why.c_str());
  std::exit(2);
}

Library Load() {
  setenv("VELDRIN_TODAY", "2026-12-22", 1);
  setenv("VELDRIN_INI", "/nonexistent/veldrin-bench.ini", 1);
  auto module = cwrun::LoadModule(VELDRIN_LIBRARY_PATH);
  if (!module) Exit("cannot load " VELDRIN_LIBRARY_PATH ": " + module.Reason());
  Library library;
  library.calendar =
      reinterpret_cast<VeldrinCalendarFunction>(cwrun::GetProcAddress(*module.Value(), "CALENDAR"));
  library.calendar1 =
      reinterpret_cast<VeldrinCalendar1Function>(cwrun::GetProcAddress(*module.Value(), "CALENDAR1"));
  if (!library.calendar || !library.calendar1) Exit("the library does not export CALENDAR and CALENDAR1");
  return library;
}

}  // namespace

const Library& LoadLibraryOnce() {
  // Initialised on the first call only. Load exits rather than return a missing export, so callers
  // need not check the pointers.
  static const Library library = Load();
  return library;
}

cwrun::Script ParseOrExit(std::string_view source) {
  auto script = cwrun::ParseScript(source);
  if (!script) Exit("bad script: " + script.Reason());
  return std::move(script.Value());
}

int32_t CallCalendar(const Library& library, int32_t startDate) {
  // The lengths leave out the terminating NUL: "Pick a day" takes 11 bytes and is passed as 10.
  return library.calendar(startDate, kTitle, sizeof kTitle - 1, kMarks, sizeof kMarks - 1);
}

InsideDialog::InsideDialog(std::function<cwrun::WaitResult(cwrun::Window&)> onWait)
    : onWait_(std::move(onWait)) {
  // self holds this object's address, so a copy's driver would still call into the original.
  driver_.self = this;
  driver_.wait = &InsideDialog::Wait;
}

cwrun::WaitResult InsideDialog::Wait(void* self, cwrun::Window& window) {
  return static_cast<InsideDialog*>(self)->onWait_(window);
}

BoundStorage BindAllOf(std::string_view moduleKey, std::string_view windowKey) {
  for (const cwrun::ModuleResource& resource : cwrun::AllResources()) {
    if (resource.type != cwrun::kResourceWindowDefinitions) continue;
    std::span<const uint8_t> block(resource.data, resource.size);
    auto key = cwrun::ReadModuleKey(block);
    // A block with an unreadable key is passed over like one with another key; errors become fatal
    // only once the key matches.
    if (!key || key.Value() != moduleKey) continue;
    auto read = cwrun::ReadDefinitionBlock(block);
    if (!read) Exit("cannot read " + std::string(windowKey) + ": " + read.Reason());
    auto window = cwrun::ReadWindowDefinition(read.Value(), windowKey);
    if (!window) Exit("cannot read " + std::string(windowKey) + ": " + window.Reason());
    BoundStorage storage;
    for (const auto& control : window.Value()->controls) {
      if (!control.variable) continue;
      // A number takes 4 bytes, a text its declared size: a two-character day cell becomes two
      // spaces.
      const uint16_t size = control.variable->type == cwrun::VariableType::Number ? 4 : control.variable->size;
      auto cell = std::make_unique<char[]>(size);
      std::memset(cell.get(), control.variable->type == cwrun::VariableType::Number ? 0 : ' ', size);
      // This pointer survives the move below, since moving a unique_ptr leaves its heap block in
      // place.
      storage.variables.push_back({control.variable->type, size, cell.get()});
      storage.cells.push_back(std::move(cell));
    }
    return storage;
  }
  Exit("no stored block has the module key " + std::string(moduleKey));
}

}  // namespace veldrin_bench

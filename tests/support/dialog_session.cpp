/*
 * Plays a script of inputs against a dialog and turns what the script driver writes into values a
 * test can compare. PlayScript parses the script, hands the driver to the caller's function, then
 * passes each non-empty line of output to ParseDump, which picks the fields out with a DumpReader.
 * The library is loaded once and shared by the export lookups. Problems reported with ADD_FAILURE
 * do not stop the test, so those helpers still return a null, empty or default value.
 */
#include "tests/support/dialog_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "include/veldrin/veldrin.h"
#include "runtime/services/dates.h"
#include "runtime/drivers/script/script.h"

namespace dialog_test {
namespace {

// A cursor over one dump line: just enough JSON for what DumpWindow writes.
struct DumpReader {
  // A view only: the text must outlive the reader.
  std::string_view line;
  size_t at = 0;
  bool failed = false;

  // Parking the cursor at the end makes the next read fail too. A later Seek may move it again,
  // but failed is never cleared.
  void Fail() { failed = true; at = line.size(); }
  bool Seek(std::string_view member, size_t from, size_t until) {
    const std::string key = "\"" + std::string(member) + "\":";
    // Cutting at until keeps a member missing from one control from being found in the next. The
    // cut starts at 0, so from and found remain positions in the whole line.
    const size_t found = line.substr(0, until).find(key, from);
    if (found == std::string_view::npos) { Fail(); return false; }
    at = found + key.size();
    return true;
  }
  int32_t Number() {
    size_t end = at;
    if (end < line.size() && line[end] == '-') ++end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == at) { Fail(); return 0; }
    // Copied to a string because strtol needs a terminator, which a view does not have.
    const int32_t value = static_cast<int32_t>(std::strtol(std::string(line.substr(at, end - at)).c_str(), nullptr, 10));
    at = end;
    return value;
  }
  bool Boolean() {
    if (line.substr(at, 4) == "true") { at += 4; return true; }
    if (line.substr(at, 5) == "false") { at += 5; return false; }
    Fail();
    return false;
  }
  // Gives nullopt only for null, so an absent title differs from an empty one. Malformed input
  // gives a string and sets failed.
  std::optional<std::string> String() {
    if (line.substr(at, 4) == "null") { at += 4; return std::nullopt; }
    if (at >= line.size() || line[at] != '"') { Fail(); return std::string(); }
    std::string out;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
      char c = line[at];
      if (c == '\\' && at + 1 < line.size()) {
        c = line[++at];
        if (c == 'u' && at + 4 < line.size()) {
          out.push_back(static_cast<char>(std::strtol(std::string(line.substr(at + 1, 4)).c_str(), nullptr, 16)));
          // Stops on the last hex digit; the loop's own step moves past it.
          at += 4;
          continue;
        }
      }
      out.push_back(c);
    }
    if (at >= line.size()) { Fail(); return out; }
    ++at;
    return out;
  }
};

}  // namespace

cwrun::Module* Library() {
  // The initialiser runs once even when the load fails, so the failure is reported once and later
  // calls just get null.
  static cwrun::Module* module = [] {
    auto loaded = cwrun::LoadModule(VELDRIN_LIBRARY_PATH);
    if (!loaded) {
      ADD_FAILURE() << "cannot load " << VELDRIN_LIBRARY_PATH << ": " << loaded.Reason();
      return static_cast<cwrun::Module*>(nullptr);
    }
    return loaded.Value();
  }();
  return module;
}

void* Exported(uint16_t ordinal) {
  cwrun::Module* module = Library();
  void* address = module != nullptr ? cwrun::GetProcAddress(*module, ordinal) : nullptr;
  // Stays silent when the library did not load, since Library has reported that already.
  if (module != nullptr && address == nullptr) ADD_FAILURE() << "nothing exported as ordinal " << ordinal;
  return address;
}

const ControlState& WindowState::Control(int32_t number) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const ControlState kMissing;
  const auto found = controls.find(number);
  if (found == controls.end()) {
    ADD_FAILURE() << "no control " << number << " in the dump";
    return kMissing;
  }
  return found->second;
}

WindowState ParseDump(const std::string& line) {
  WindowState state;
  DumpReader reader{line};
  if (reader.Seek("title", 0, line.size())) state.title = reader.String();
  if (reader.Seek("status", 0, line.size())) state.status = reader.String().value_or("");
  if (reader.Seek("focus", 0, line.size())) state.focus = reader.Number();
  // Each control object begins with its number, so this pattern finds the starts one after another
  // until a read fails.
  for (size_t from = line.find("{\"n\":"); from != std::string::npos && !reader.failed;
       from = line.find("{\"n\":", from + 1)) {
    const size_t end = line.find('}', from);
    if (end == std::string::npos) { reader.Fail(); break; }
    ControlState control;
    // The results of these Seek calls can be ignored: a failed one leaves the cursor at the end,
    // so the read after it fails as well and the loop stops.
    reader.Seek("n", from, end);
    const int32_t number = reader.Number();
    reader.Seek("visible", from, end); control.visible = reader.Boolean();
    reader.Seek("enabled", from, end); control.enabled = reader.Boolean();
    reader.Seek("x", from, end); control.x = reader.Number();
    reader.Seek("y", from, end); control.y = reader.Number();
    reader.Seek("w", from, end); control.w = reader.Number();
    reader.Seek("h", from, end); control.h = reader.Number();
    reader.Seek("text", from, end); control.text = reader.String().value_or("");
    reader.Seek("colour", from, end); control.colour = reader.Number();
    reader.Seek("mark", from, end); control.mark = reader.Number();
    // Controls numbered 0 would all share one key, so they are left out. If another number
    // repeats, the last one stays.
    if (number != 0) state.controls[number] = control;
  }
  if (reader.failed) ADD_FAILURE() << "malformed dump: " << line;
  return state;
}

std::vector<WindowState> PlayScript(std::string_view script, const std::function<void(cwrun::Driver*)>& call) {
  auto parsed = cwrun::ParseScript(script);
  // A script that does not parse never reaches call.
  if (!parsed) {
    ADD_FAILURE() << "bad script '" << script << "': " << parsed.Reason();
    return {};
  }
  std::ostringstream dumps;
  cwrun::ScriptDriver driver(std::move(parsed).Value(), dumps);
  call(driver.AsDriver());
  std::vector<WindowState> states;
  std::istringstream lines(dumps.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) states.push_back(ParseDump(line));
  return states;
}

// The script must parse, because its result is taken unchecked. dumps is declared before inner and
// so exists when inner receives it.
FailingAfterScript::FailingAfterScript(std::string_view script) : inner(cwrun::ParseScript(script).Value(), dumps) {
  // The hooks find the object through this pointer, so it must stay where it was built.
  driver.self = this;
  driver.attach = [](void* self, cwrun::Window& window) {
    cwrun::Driver* d = static_cast<FailingAfterScript*>(self)->inner.AsDriver();
    if (d->attach) d->attach(d->self, window);
  };
  driver.detach = [](void* self, cwrun::Window& window) {
    cwrun::Driver* d = static_cast<FailingAfterScript*>(self)->inner.AsDriver();
    if (d->detach) d->detach(d->self, window);
  };
  driver.wait = [](void* self, cwrun::Window& window) {
    auto* me = static_cast<FailingAfterScript*>(self);
    // Tested before delegating, so the inner driver serves every step and the wait after the last
    // one fails.
    if (me->inner.Finished()) return cwrun::WaitResult::Failed;
    cwrun::Driver* d = me->inner.AsDriver();
    return d->wait(d->self, window);
  };
}

cwrun::StandardDate Date(int32_t year, int32_t month, int32_t day) {
  const auto date = cwrun::DateFromCivil({year, month, day});
  if (!date) ADD_FAILURE() << "no such date " << year << "-" << month << "-" << day;
  // An impossible date such as 2026-02-30 gives 0, which IsoText prints as "none".
  return date.value_or(0);
}

std::string IsoText(cwrun::StandardDate date) {
  if (date == 0) return "none";
  const cwrun::CivilDate civil = cwrun::CivilOf(date);
  // Three ints of at most 11 characters, two dashes and the terminator need 36.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
  return text;
}

int32_t* GlobalRequest() {
  return static_cast<int32_t*>(Exported(VELDRIN_ORDINAL_GLOBAL_REQUEST));
}

int32_t* GlobalResponse() {
  return static_cast<int32_t*>(Exported(VELDRIN_ORDINAL_GLOBAL_RESPONSE));
}

}  // namespace dialog_test

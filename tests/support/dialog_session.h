#pragma once
// What the dialog tests share: the real library loaded once, the dialogs run
// under a script, and the dump lines read back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/codes.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "runtime/drivers/script/script.h"

namespace dialog_test {

// libveldrin.so through the loader (entry, then the initialiser with 0); null
// (and a test failure) when it does not load.
cwrun::Module* Library();
void* Exported(uint16_t ordinal);

struct ControlState {
  bool visible = false;
  bool enabled = false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  std::string text;
  int32_t colour = -1;
  int32_t mark = -1;
};

struct WindowState {
  std::optional<std::string> title;  // nullopt: the window has none
  std::string status;
  int32_t focus = 0;  // the control with the focus, 0: none
  std::map<int32_t, ControlState> controls;  // numbered controls only
  const ControlState& Control(int32_t number) const;
};

// What a dialog call gave: its result, the text it handed over and its dumps.
struct DialogOutcome {
  int32_t result = 0;
  std::optional<std::string> handedOver;
  std::vector<WindowState> dumps;
};

// Reads one dump line; fails the test (and gives an empty state) when it is malformed.
WindowState ParseDump(const std::string& line);

// Runs `call` with a script driver playing `script`; gives the dumps it wrote.
std::vector<WindowState> PlayScript(std::string_view script, const std::function<void(cwrun::Driver*)>& call);

// Plays a script, then reports that the window can no longer be served.
struct FailingAfterScript {
  explicit FailingAfterScript(std::string_view script);
  FailingAfterScript(const FailingAfterScript&) = delete;
  std::ostringstream dumps;
  cwrun::ScriptDriver inner;
  cwrun::Driver driver;
};

cwrun::StandardDate Date(int32_t year, int32_t month, int32_t day);
std::string IsoText(cwrun::StandardDate date);

// The exported values, through the loader's ordinals 3 and 4.
int32_t* GlobalRequest();
int32_t* GlobalResponse();

}  // namespace dialog_test

#include "host/run.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "host/cancel_signals.h"
#include "host/clipboard.h"
#include "host/help.h"
#include "host/library.h"
#include "host/options.h"
#include "host/output.h"
#include "host/prepare.h"
#include "host/screen.h"
#include "host/standard_streams.h"
#include "runtime/windows/cancel.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/driver.h"
#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"
#include "runtime/base/message_text.h"
#include "runtime/drivers/screen/parent_window.h"
#include "runtime/drivers/screen/scale_fit.h"
#include "runtime/drivers/screen/window_system_choice.h"
#include "runtime/drivers/screen/window_system_title.h"
#include "runtime/services/handover.h"
#include "runtime/services/ini.h"
#include "runtime/services/names.h"
#include "runtime/render/render.h"
#include "runtime/windows/windows.h"

namespace veldrin_host {
namespace {

// One line, in one write, so that the lines of runs that share a terminal
// never mix; whatever a reason carries cannot start a second line.
int Refuse(std::ostream& err, const std::string& reason) {
  const std::string line = "veldrin: " + cwrun::EscapeUnprintableBytes(reason) + "\n";
  err.write(line.data(), static_cast<std::streamsize>(line.size()));
  err.flush();
  return kExitBadInput;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const size_t length = cwrun::DecodeUtf8(text.substr(at), codePoint);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// The window system takes the whole UTF-8 of --title, which the dialog itself
// may only show in code page 1252; a title given in code page 1252 is converted.
std::optional<std::string> WindowSystemText(const std::optional<std::string>& title) {
  if (!title) return std::nullopt;
  return IsUtf8(*title) ? *title : cwrun::WindowTextToUtf8(*title);
}

// The run's settings live in the runtime for the length of one call.
void ApplySettings(const Options& options, cwrun::Driver* driver, bool onScreen) {
  if (options.iniFile) cwrun::SetDefaultIniOverride(std::filesystem::path(*options.iniFile));
  cwrun::SetScaleOrigin(options.scale ? cwrun::ScaleOrigin::User : cwrun::ScaleOrigin::Desktop);
  if (options.scale) {
    cwrun::SetRenderScale(*options.scale);
  } else if (onScreen) {
    cwrun::SetRenderScale(ScreenScale());
  }
  cwrun::SetSnapshotOnClose(options.snapshot.value_or(std::string()));
  cwrun::SetWindowSystemTitle(WindowSystemText(options.title));
  // Checked when the options were read; the window system's driver looks it up.
  if (options.attach) cwrun::SetParentWindowSetting(cwrun::ParseParentWindow(*options.attach).Value());
  cwrun::SetNamesSettingOverride(options.names);
  cwrun::SetDriver(driver);
  cwrun::ClearHandedOverText();
}

void ClearSettings() {
  cwrun::SetDriver(nullptr);
  cwrun::SetWindowSystemTitle(std::nullopt);
  cwrun::SetSnapshotOnClose({});
  cwrun::SetDefaultIniOverride(std::nullopt);
  cwrun::SetParentWindowSetting(std::nullopt);
  cwrun::SetNamesSettingOverride(std::nullopt);
}

// The library works in window texts; the command line is UTF-8, or already 1252.
std::optional<std::string> DialogText(const std::optional<std::string>& argument) {
  if (!argument) return std::nullopt;
  return cwrun::Utf8ToWindowText(*argument);
}

// calendar1 draws no title: its --title is the window system's alone.
cwrun::StandardDate CallDialog(const VeldrinProcedures& procedures, const Options& options) {
  if (options.command == Command::Calendar1) return procedures.calendar1(options.date);
  const std::optional<std::string> title = DialogText(options.title);
  const std::optional<std::string> marks = DialogText(options.marks);
  return procedures.calendar(options.date, title ? title->data() : nullptr, title ? title->size() : 0,
                             marks ? marks->data() : nullptr, marks ? marks->size() : 0);
}

// After the date is printed, so that a script reading it still gets it.
int CopyHandedOverText(const PreparedRun& run, int status, StandardStreams& streams) {
  const std::optional<std::string> text = cwrun::LastHandedOverText();
  if (!run.clipboard || !text || status != kExitChosen) return status;
  auto copied = CopyToClipboard(*run.clipboard, cwrun::WindowTextToUtf8(*text));
  if (!copied) return Refuse(streams.Err(), "cannot put the text on the clipboard: " + copied.Reason());
  return status;
}

int PrintResult(const Options& options, cwrun::StandardDate result, StandardStreams& streams) {
  // A timeout is no choice: nothing is printed, and its own status tells it
  // from a cancel. A signal that came first wins.
  if (cwrun::CancelTimedOut() && CancelSignal() == 0) return kExitTimedOut;
  // A signal cancels even a choice that came before the date was printed.
  const bool cancelled = CancelSignal() != 0;
  if (cancelled) result = cwrun::kNoDate;
  if (options.report) {
    streams.Out() << ReportLines(result, cancelled ? std::nullopt : cwrun::LastHandedOverText());
  } else if (result != cwrun::kNoDate) {
    auto text = FormatChosenDate(result, options.format);
    if (!text) return Refuse(streams.Err(), text.Reason());
    streams.Out() << text.Value() << '\n';
  }
  if (const std::string failure = streams.OutFailure(); !failure.empty()) {
    return Refuse(streams.Err(), "cannot write to standard output: " + failure);
  }
  return result != cwrun::kNoDate ? kExitChosen : kExitNothingChosen;
}

int RunDialog(PreparedRun& run, StandardStreams& streams) {
  const Options& options = run.options;
  std::optional<cwrun::ScriptDriver> scriptDriver;
  cwrun::Driver* driver = nullptr;
  if (run.script) {
    scriptDriver.emplace(std::move(*run.script), streams.Out());
    driver = scriptDriver->AsDriver();
  } else {
    auto screen = OpenScreen(options.windowSystem);
    if (!screen && cwrun::CancelRequested()) return StatusOfCancel();
    if (!screen) return Refuse(streams.Err(), screen.Reason());
    driver = screen.Value();
  }

  auto procedures = LoadVeldrin(LocateLibrary());
  if (!procedures) return Refuse(streams.Err(), procedures.Reason());

  ApplySettings(options, driver, !scriptDriver);
  const cwrun::StandardDate result = CallDialog(procedures.Value(), options);
  cwrun::StopCancelTimer();  // a timeout after the dialog ended is none
  ClearSettings();
  streams.FlushOut();

  // Set by a window that could not be opened, or by a snapshot on close that could not be written.
  const std::string windowError = cwrun::LastWindowError();
  // A window that a cancel kept from opening is a cancelled dialog, not a failure.
  if (!windowError.empty() && result == cwrun::kNoDate && cwrun::CancelRequested()) return StatusOfCancel();
  const bool snapshotFailed = windowError.starts_with("snapshot ");
  if (!windowError.empty() && !snapshotFailed) return Refuse(streams.Err(), "cannot open the window: " + windowError);
  if (scriptDriver && scriptDriver->Failed()) return Refuse(streams.Err(), "script " + scriptDriver->LastError());
  // The user chose nothing only when the dialog did not end for another reason.
  if (result == cwrun::kNoDate && !cwrun::CallError().empty()) return Refuse(streams.Err(), cwrun::CallError());
  // A snapshot that could not be written costs no chosen date: the date comes first.
  const int status = CopyHandedOverText(run, PrintResult(options, result, streams), streams);
  if (status == kExitBadInput) return status;
  if (snapshotFailed) return Refuse(streams.Err(), "cannot write " + windowError);
  if (scriptDriver && !scriptDriver->LastError().empty()) {
    return Refuse(streams.Err(), "script " + scriptDriver->LastError());
  }
  return status;
}

int RunCommandLine(std::span<const std::string> arguments, StandardStreams& streams) {
  auto parsed = ParseOptions(arguments);
  if (!parsed) return Refuse(streams.Err(), parsed.Reason());
  switch (parsed.Value().action) {
    case Action::Help:
      streams.Out() << HelpText();
      return kExitChosen;
    case Action::Version:
      streams.Out() << VersionText();
      return kExitChosen;
    case Action::Run:
      break;
  }
  Options options = std::move(parsed).Value();
  // The same script language drives any host's dialogs from the environment.
  if (const char* events = std::getenv(cwrun::kEventsVariable); !options.events && events != nullptr && *events != '\0')
    options.events = events;
  // The time limit and the signals hold from here, over reading a script from
  // standard input and over connecting to the display.
  InstallCancelSignals();
  if (options.timeoutSeconds) cwrun::CancelAfter(std::chrono::seconds(*options.timeoutSeconds));
  auto prepared = PrepareRun(std::move(options), streams);
  int status = 0;
  if (cwrun::CancelRequested()) {
    status = StatusOfCancel();
  } else if (!prepared) {
    status = Refuse(streams.Err(), prepared.Reason());
  } else {
    status = StatusAfterCancel(RunDialog(prepared.Value(), streams));
  }
  cwrun::StopCancelTimer();
  return status;
}

}  // namespace

// Help, version and dump lines that could not be written are a failure too;
// a run that failed already has said why.
int RunVeldrin(std::span<const std::string> arguments, StandardStreams& streams) {
  const int status = RunCommandLine(arguments, streams);
  const std::string failure = streams.OutFailure();
  if (failure.empty() || status == kExitBadInput) return status;
  return Refuse(streams.Err(), "cannot write to standard output: " + failure);
}

}  // namespace veldrin_host

// CALENDAR: start-up, one event loop, and the exits.
#include <array>

#include "calendar/calendar_call.h"
#include "resources/window_keys.h"
#include "resources/windows/calendar_controls.h"
#include "runtime/services/names.h"

namespace veldrin {
namespace {

constexpr int32_t kPassOrdinary = 0;
constexpr int32_t kPassKeyHandled = 1;
constexpr int32_t kPassLeave = -1;

using namespace calendar_controls;

}  // namespace

int32_t Calendar(int32_t startDate, std::optional<std::string_view> titleText, std::string_view markText) {
  CalendarCall call;
  return call.Run(startDate, titleText, markText);
}

int32_t CalendarCall::Run(cwrun::StandardDate startDate, std::optional<std::string_view> titleText,
                          std::string_view markText) {
  CurrentDate = startDate;
  TitleGiven = titleText.has_value();
  if (TitleGiven) TitleText = cwrun::Text::Copy(*titleText);
  MarkText = cwrun::Text::Copy(markText);

  if (!OpenCalendarWindow()) return 0;
  ClearWindowVariables();
  if (CurrentDate == 0) CurrentDate = cwrun::TodayDate();
  cwrun::ActivateWindow(Window);
  PrepareWindow();
  StartMonth = cwrun::MonthOf(CurrentDate);
  StartYear = cwrun::YearOf(CurrentDate);
  SavedMarks = MarkText.View();
  ShowMonth();

  cwrun::StartEventLoop();
  Pass pass = Pass::Continue;
  while (pass == Pass::Continue) pass = HandleEvent();

  if (pass == Pass::Confirmed) {
    ConfirmingExit();
  } else {
    // A loop that ends without a confirmation means the runtime could no
    // longer serve the window: the user chose nothing.
    CancellingExit();
  }
  return Leave();
}

bool CalendarCall::OpenCalendarWindow() {
  std::array<cwrun::BoundVariable, 3 + kCellCount> variables;
  variables[0] = cwrun::LocaleNamesInForce() ? cwrun::Bind(LocaleCaption) : cwrun::Bind(Record.MonthCaption);
  variables[1] = cwrun::Bind(Record.ShownYear);
  variables[2] = cwrun::Bind(Record.ShownMonth);
  for (int32_t cell = 1; cell <= kCellCount; ++cell) variables[2 + cell] = cwrun::Bind(Record.DayTexts[cell - 1]);
  Window = cwrun::OpenWindow(kCalendarModuleKey, kCalendarWindowKey, variables);
  return Window != 0;
}

void CalendarCall::ClearWindowVariables() {
  auto bytes = std::span<uint8_t>(reinterpret_cast<uint8_t*>(&Record), sizeof Record);
  if (!cwrun::ClearRecord(bytes, CalendarRecordFieldList())) {
    // The list describes this very record; should it ever be refused, clear it
    // member by member to the same effect.
    Record = CalendarRecord{};
  }
}

void CalendarCall::PrepareWindow() {
  AlertKeys();
  if (cwrun::LocaleNamesInForce()) {
    ShowLocaleWeek();
    WidenCaption();
  }
  // An empty title given by the host empties the window's.
  if (TitleGiven) cwrun::SetProperty(0, 0, cwrun::kPropertyText, TitleText.View());
}

void CalendarCall::AlertKeys() {
  for (const KeyTableEntry& entry : KeyTable()) {
    if (entry.keyCode != cwrun::kKeyEscape) cwrun::AlertKey(entry.keyCode);
  }
}

CalendarCall::Pass CalendarCall::HandleEvent() {
  KeyAction = kNoKeyAction;
  if (RaisedByKeyPress()) {
    TranslateKey();
    if (KeyAction != kNoKeyAction) return RunKeyAction();
  }

  if (IsClosingEvent()) return Pass::Cancelled;

  if (cwrun::EventCode() == cwrun::kEventNewSelection) NormaliseMonthYear();

  if (HandleAcceptedControl()) {
    cwrun::NextEvent(kPassLeave);
    return Pass::Confirmed;
  }
  return FinishPass(kPassOrdinary);
}

// Esc is not alerted: its press raises the close request, which still goes
// through the key table so that Esc cancels in one place. Any other close
// request is not a key press, whatever key was pressed before it.
bool CalendarCall::RaisedByKeyPress() const {
  const int32_t event = cwrun::EventCode();
  if (event == cwrun::kEventKeyPressed) return true;
  return event == cwrun::kEventCloseWindow && cwrun::LastKeyCode() == cwrun::kKeyEscape;
}

CalendarCall::Pass CalendarCall::RunKeyAction() {
  switch (KeyAction) {
    case kCancel:
      return Pass::Cancelled;
    case kNextMonth:
      Record.ShownMonth = Record.ShownMonth + 1;
      NormaliseMonthYear();
      break;
    case kPreviousMonth:
      Record.ShownMonth = Record.ShownMonth - 1;
      NormaliseMonthYear();
      break;
    case kNextYear:
      Record.ShownYear = Record.ShownYear + 1;
      NormaliseMonthYear();
      break;
    case kPreviousYear:
      Record.ShownYear = Record.ShownYear - 1;
      NormaliseMonthYear();
      break;
    case kPreviousWeek:
      MoveCurrentDate(-7);
      break;
    case kNextWeek:
      MoveCurrentDate(7);
      break;
    case kPreviousDay:
      MoveCurrentDate(-1);
      break;
    case kNextDay:
      MoveCurrentDate(1);
      break;
    default:
      break;
  }
  return FinishPass(kPassKeyHandled);
}

// The calendar ends at 1 January 1 and 31 December 9999: a move past either
// end stays on it rather than leaving the dates that can be shown.
void CalendarCall::MoveCurrentDate(int32_t days) {
  CurrentDate = cwrun::NearestDateInRange(CurrentDate + days);
  ShowMonth();
}

bool CalendarCall::IsClosingEvent() const {
  const int32_t event = cwrun::EventCode();
  return event == cwrun::kEventCloseWindow || event == cwrun::kEventCloseDown;
}

bool CalendarCall::HandleAcceptedControl() {
  const cwrun::ControlNumber accepted = cwrun::AcceptedControl();
  if (accepted == kYearSpin || accepted == kMonthSpin) {
    NormaliseMonthYear();
  } else if (accepted == kTodayButton) {
    ShowToday();
  } else if (accepted >= kCells.firstRegion && accepted <= kLastDayRegion) {
    ClickedControl = cwrun::EventControl();
    SelectCell();
    return cwrun::LastKeyCode() == cwrun::kKeyDoubleClick;
  } else if (accepted == kOkButton) {
    return true;
  }
  return false;
}

void CalendarCall::ShowToday() {
  Record.ShownMonth = cwrun::MonthOf(cwrun::TodayDate());
  Record.ShownYear = cwrun::YearOf(cwrun::TodayDate());
  CurrentDate = cwrun::TodayDate();
  NormaliseMonthYear();
}

CalendarCall::Pass CalendarCall::FinishPass(int32_t passCode) {
  return cwrun::NextEvent(passCode) != 0 ? Pass::LoopEnded : Pass::Continue;
}

void CalendarCall::ConfirmingExit() {
  cwrun::HandOverText(cwrun::FormatDate(CurrentDate, "D3"));
  Result = CurrentDate;
}

void CalendarCall::CancellingExit() { Result = 0; }

// The window reads the bound record until it is closed, so the record goes
// with this call object, after CloseWindow; the call keeps no other storage.
int32_t CalendarCall::Leave() {
  cwrun::LeaveProcedure();
  cwrun::CloseWindow(Window);
  TitleText.Release();
  MarkText.Release();
  return Result;
}

}  // namespace veldrin

// CALENDAR1: start-up, one event loop of three stages a turn, and leaving.
#include <array>

#include "frame/whole_characters.h"
#include "regional/regional_call.h"
#include "resources/window_keys.h"
#include "resources/windows/regional_controls.h"
#include "runtime/services/locale_texts.h"
#include "runtime/services/names.h"

namespace veldrin {
namespace {

constexpr int32_t kPassOrdinary = 0;

using namespace regional_controls;

constexpr int32_t kResponseClose = 2;

constexpr std::array<std::string_view, kMonthsInYear> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

int32_t Calendar1(int32_t startDate) {
  RegionalCall call;
  return call.Run(startDate);
}

int32_t RegionalCall::Run(cwrun::StandardDate startDate) {
  StartDate = startDate;
  if (!OpenRegionalWindow()) return 0;
  cwrun::SetResumePoint(Resume);
  FillMonthNames();
  if (StartDate == 0) StartDate = cwrun::TodayDate();
  // A start no calendar holds shows as the nearest date, and Select gives what
  // is shown; Close still gives the start back as the host passed it.
  CurrentDate = cwrun::NearestDateInRange(StartDate);
  ShownMonth = cwrun::MonthOf(CurrentDate);
  ShownYear = cwrun::YearOf(CurrentDate);
  cwrun::ActivateWindow(Window);
  SetDatePicture();
  if (cwrun::LocaleNamesInForce()) ShowLocaleWeek();

  cwrun::StartEventLoop();
  Turn turn = Turn::Continue;
  while (turn == Turn::Continue) turn = HandleEvent();
  if (turn == Turn::Leave) return Leave();

  if (Resume.Resumed() != 0) {
    Result = 0;
  } else {
    Result = Response != 0 ? StartDate : 0;
  }
  return Leave();
}

bool RegionalCall::OpenRegionalWindow() {
  std::array<cwrun::BoundVariable, 4 + kCellCount> variables;
  // As stored, the window shows the 9 bytes of its descriptor, which hold
  // every English name.
  const uint16_t nameBytes = cwrun::LocaleNamesInForce() ? MonthNameText.kLength : kMonthNameCharacters;
  variables[0] = cwrun::BoundVariable{cwrun::VariableType::Text, nameBytes, MonthNameText.chars};
  variables[1] = cwrun::Bind(CurrentDate);
  variables[2] = cwrun::Bind(ShownYear);
  variables[3] = cwrun::Bind(ShownMonth);
  for (int32_t cell = 1; cell <= kCellCount; ++cell) variables[3 + cell] = cwrun::Bind(DayTexts[cell - 1]);
  Window = cwrun::OpenWindow(kRegionalModuleKey, kRegionalWindowKey, variables);
  return Window != 0;
}

void RegionalCall::FillMonthNames() {
  const bool locale = cwrun::LocaleNamesInForce();
  for (int32_t month = 1; month <= kMonthsInYear; ++month) {
    const size_t index = static_cast<size_t>(month - 1);
    const std::string_view name = locale ? std::string_view(cwrun::NamesOfLocale().months[index]) : kMonthNames[index];
    AssignWholeCharacters(MonthNames[index], name);
  }
}

// The header names the week's days in the locale's order, one over each column.
void RegionalCall::ShowLocaleWeek() {
  cwrun::SetProperty(0, kWeekdayHeader, cwrun::kPropertyText, cwrun::WeekdayHeaderText());
  cwrun::SetControlPosition(kWeekdayHeader, kHeaderColumnsX, kHeaderY, kHeaderColumnsWidth, kHeaderHeight);
}

// The stages do not exclude each other: a click on a day is handled by the
// second stage and then by the third in the same turn.
RegionalCall::Turn RegionalCall::HandleEvent() {
  if (cwrun::EventCode() == cwrun::kEventOpenWindow) HandleWindowOpened();
  if (kCells.CellOfRegion(cwrun::AcceptedControl()) != 0) HandleDayClicked();
  if (HandleEventControl() == Turn::Leave) return Turn::Leave;
  return cwrun::NextEvent(kPassOrdinary) != 0 ? Turn::LoopEnded : Turn::Continue;
}

void RegionalCall::HandleWindowOpened() {
  FillMonthGrid();
  cwrun::RedisplayAll();
  cwrun::SelectControl(cwrun::FocusTarget());
}

void RegionalCall::HandleDayClicked() {
  const cwrun::ControlNumber region = cwrun::AcceptedControl();
  PlaceMarkerImage(region);
  DayNumber = DayTexts[kCells.CellOfRegion(region) - 1].AsNumber();
  // A typed month of 0 or 13 carries into the year; past year 1 or 9999 the
  // date stays, as for the month spin.
  const int32_t carriedYear = ShownYear + (ShownMonth > kMonthsInYear ? 1 : 0) - (ShownMonth < 1 ? 1 : 0);
  if (cwrun::IsYearInRange(carriedYear)) CurrentDate = cwrun::MakeDate(ShownMonth, DayNumber, ShownYear);
}

RegionalCall::Turn RegionalCall::LeaveOnDoubleClick() {
  return cwrun::LastKeyCode() == cwrun::kKeyDoubleClick ? LeaveWithCurrentDate() : Turn::Continue;
}

RegionalCall::Turn RegionalCall::RedisplayControls() {
  cwrun::RedisplayAll();
  return Turn::Continue;
}

RegionalCall::Turn RegionalCall::HandleYearSpinChanged() {
  DayNumber = cwrun::DayOf(CurrentDate);
  CurrentDate = cwrun::MakeDate(ShownMonth, DayNumber, ShownYear);
  FillMonthGrid();
  return Turn::Continue;
}

// The month spin runs from 0 to 13 so that it can carry into the year.
RegionalCall::Turn RegionalCall::HandleMonthSpinChanged() {
  DayNumber = cwrun::DayOf(CurrentDate);
  if (ShownMonth == 0) {
    ShownMonth = 12;
    ShownYear = ShownYear - 1;
  }
  if (ShownMonth == 13) {
    ShownMonth = 1;
    ShownYear = ShownYear + 1;
  }
  // A carry past year 1 or 9999 keeps the date: MakeDate would clamp the year
  // and so jump eleven months the other way.
  if (!cwrun::IsYearInRange(ShownYear)) {
    ShownMonth = cwrun::MonthOf(CurrentDate);
    ShownYear = cwrun::YearOf(CurrentDate);
  }
  cwrun::RedisplayAll();
  CurrentDate = cwrun::MakeDate(ShownMonth, DayNumber, ShownYear);
  FillMonthGrid();
  return Turn::Continue;
}

RegionalCall::Turn RegionalCall::HandleCloseButton() {
  cwrun::RedisplayAll();
  Response = kResponseClose;
  cwrun::PostEvent(cwrun::kEventCloseWindow);
  return Turn::Continue;
}

RegionalCall::Turn RegionalCall::RedisplayAndLeaveWithCurrentDate() {
  cwrun::RedisplayAll();
  return LeaveWithCurrentDate();
}

RegionalCall::Turn RegionalCall::LeaveWithCurrentDate() {
  Result = CurrentDate;
  return Turn::Leave;
}

int32_t RegionalCall::Leave() {
  cwrun::LeaveProcedure();
  cwrun::CloseWindow(Window);
  return Result;
}

}  // namespace veldrin

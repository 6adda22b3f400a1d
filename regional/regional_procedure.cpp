// CALENDAR1: start-up, one event loop of three stages a turn, and leaving.
#include <array>

#include "regional/regional_call.h"
#include "resources/window_keys.h"

namespace veldrin {
namespace {

constexpr int32_t kPassOrdinary = 0;

constexpr cwrun::ControlNumber kYearSpin = 5;
constexpr cwrun::ControlNumber kMonthSpin = 7;
constexpr cwrun::ControlNumber kMarkerImage = 9;
constexpr cwrun::ControlNumber kFirstCellRegion = 52;
constexpr cwrun::ControlNumber kLastCellRegion = 93;
constexpr cwrun::ControlNumber kCloseButton = 94;
constexpr cwrun::ControlNumber kSelectButton = 95;
constexpr int32_t kResponseClose = 2;

constexpr std::array<std::string_view, kMonthsInYear> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool IsCellRegion(cwrun::ControlNumber control) {
  return control >= kFirstCellRegion && control <= kLastCellRegion;
}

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
  std::array<cwrun::BoundVariable, 4 + kRegionalCells> variables;
  variables[0] = cwrun::Bind(MonthNameText);
  variables[1] = cwrun::Bind(CurrentDate);
  variables[2] = cwrun::Bind(ShownYear);
  variables[3] = cwrun::Bind(ShownMonth);
  for (int32_t cell = 1; cell <= kRegionalCells; ++cell) variables[3 + cell] = cwrun::Bind(DayTexts[cell - 1]);
  Window = cwrun::OpenWindow(kRegionalModuleKey, kRegionalWindowKey, variables);
  return Window != 0;
}

void RegionalCall::FillMonthNames() {
  for (int32_t month = 1; month <= kMonthsInYear; ++month) MonthNames[month - 1] = kMonthNames[month - 1];
}

// The stages do not exclude each other: a click on a day is handled by the
// second stage and then by the third in the same turn.
RegionalCall::Turn RegionalCall::HandleEvent() {
  if (cwrun::EventCode() == cwrun::kEventOpenWindow) HandleWindowOpened();
  if (IsCellRegion(cwrun::AcceptedControl())) HandleDayClicked();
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
  const int32_t x = cwrun::TextToNumber(cwrun::GetProperty(0, region, cwrun::kPropertyX));
  const int32_t y = cwrun::TextToNumber(cwrun::GetProperty(0, region, cwrun::kPropertyY));
  cwrun::SetProperty(0, kMarkerImage, cwrun::kPropertyX, x - 2);
  cwrun::SetProperty(0, kMarkerImage, cwrun::kPropertyY, y - 1);
  cwrun::UnhideControl(kMarkerImage);
  DayNumber = DayTexts[region - kFirstCellRegion].AsNumber();
  // A typed month of 0 or 13 carries into the year; past year 1 or 9999 the
  // date stays, as for the month spin.
  const int32_t carriedYear = ShownYear + (ShownMonth > kMonthsInYear ? 1 : 0) - (ShownMonth < 1 ? 1 : 0);
  if (cwrun::IsYearInRange(carriedYear)) CurrentDate = cwrun::MakeDate(ShownMonth, DayNumber, ShownYear);
}

RegionalCall::Turn RegionalCall::HandleEventControl() {
  const cwrun::ControlNumber control = cwrun::EventControl();
  const int32_t event = cwrun::EventCode();

  if (IsCellRegion(control)) {
    if (cwrun::LastKeyCode() == cwrun::kKeyDoubleClick) {
      Result = CurrentDate;
      return Turn::Leave;
    }
  } else if (control == kYearSpin || control == kMonthSpin) {
    if (event == cwrun::kEventAccepted) {
      cwrun::RedisplayAll();
    } else if (event == cwrun::kEventNewSelection) {
      if (control == kYearSpin) HandleYearSpinChanged();
      else HandleMonthSpinChanged();
    }
  } else if (control == kCloseButton) {
    if (event == cwrun::kEventAccepted) HandleCloseButton();
  } else if (control == kSelectButton) {
    // Any event of the Select button chooses the date.
    if (event == cwrun::kEventAccepted) cwrun::RedisplayAll();
    Result = CurrentDate;
    return Turn::Leave;
  }
  return Turn::Continue;
}

void RegionalCall::HandleYearSpinChanged() {
  DayNumber = cwrun::DayOf(CurrentDate);
  CurrentDate = cwrun::MakeDate(ShownMonth, DayNumber, ShownYear);
  FillMonthGrid();
}

// The month spin runs from 0 to 13 so that it can carry into the year.
void RegionalCall::HandleMonthSpinChanged() {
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
}

void RegionalCall::HandleCloseButton() {
  cwrun::RedisplayAll();
  Response = kResponseClose;
  cwrun::PostEvent(cwrun::kEventCloseWindow);
}

int32_t RegionalCall::Leave() {
  cwrun::LeaveProcedure();
  cwrun::CloseWindow(Window);
  return Result;
}

}  // namespace veldrin

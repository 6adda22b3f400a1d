#pragma once
// One call of CALENDAR1: its variables and its steps.
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/services.h"
#include "resources/windows/cell_grid.h"

namespace veldrin {

constexpr int32_t kMonthsInYear = 12;
constexpr cwrun::ColourValue kTodayColour = 0x505C0;  // dark red
constexpr size_t kDatePictureLimit = 9;
constexpr uint16_t kMonthNameCharacters = 9;

// The picture of the date text for the "Idate" and "sDate" settings: the
// date order picks the picture, a known separator is appended.
std::string ChooseDatePicture(std::string_view dateOrderSetting, std::string_view dateSeparatorSetting);

struct RegionalCall {
  cwrun::WindowReference Window = 0;
  cwrun::ResumePoint Resume;
  cwrun::StandardDate StartDate = 0;
  cwrun::StandardDate CurrentDate = 0;
  int32_t ShownYear = 0;
  int32_t ShownMonth = 0;
  int32_t DayNumber = 0;
  // The window's descriptor counts 9 characters: 9 bytes as stored, up to 36
  // in UTF-8 with the locale's names.
  cwrun::FixedText<4 * kMonthNameCharacters> MonthNames[kMonthsInYear];  // month m is MonthNames[m - 1]
  cwrun::FixedText<4 * kMonthNameCharacters> MonthNameText;
  cwrun::FixedText<2> DayTexts[kCellCount];  // cell k is DayTexts[k - 1]
  uint8_t OutsideFlags[kCellCount] = {};
  cwrun::ColourValue CellColours[kCellCount] = {};
  std::string DatePicture;  // at most kDatePictureLimit characters
  cwrun::FixedText<32> DateSeparatorSetting;
  int32_t Response = 0;  // 2: the Close button was pressed
  cwrun::StandardDate Result = 0;

  int32_t Run(cwrun::StandardDate startDate);

  // Month grid.
  void FillMonthGrid();

  // Start-up, the event loop's stages, leaving.
  bool OpenRegionalWindow();
  void FillMonthNames();
  void ShowLocaleWeek();
  void SetDatePicture();
  enum class Turn { Continue, Leave, LoopEnded };  // Leave: a choice ends the dialog at once
  Turn HandleEvent();
  void HandleWindowOpened();
  void HandleDayClicked();
  Turn HandleEventControl();  // by the event table

  // The event table's actions.
  Turn LeaveOnDoubleClick();
  Turn RedisplayControls();
  Turn HandleYearSpinChanged();
  Turn HandleMonthSpinChanged();
  Turn HandleCloseButton();
  Turn RedisplayAndLeaveWithCurrentDate();
  Turn LeaveWithCurrentDate();

  int32_t Leave();
};

// Moves the marker image onto a cell, given by its day text or its region,
// and shows it.
void PlaceMarkerImage(cwrun::ControlNumber cellControl);

// One call of CALENDAR1.
int32_t Calendar1(int32_t startDate);

}  // namespace veldrin

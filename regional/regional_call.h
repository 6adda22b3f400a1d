#pragma once
// One call of CALENDAR1: its variables and its steps.
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/services.h"

namespace veldrin {

constexpr int32_t kRegionalCells = 42;
constexpr int32_t kMonthsInYear = 12;
constexpr cwrun::ColourValue kTodayColour = 0x505C0;  // dark red
constexpr size_t kDatePictureLimit = 9;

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
  cwrun::FixedText<9> MonthNames[kMonthsInYear];  // month m is MonthNames[m - 1]
  cwrun::FixedText<9> MonthNameText;
  cwrun::FixedText<2> DayTexts[kRegionalCells];  // cell k is DayTexts[k - 1]
  uint8_t OutsideFlags[kRegionalCells] = {};
  cwrun::ColourValue CellColours[kRegionalCells] = {};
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
  void SetDatePicture();
  enum class Turn { Continue, Leave, LoopEnded };  // Leave: a choice ends the dialog at once
  Turn HandleEvent();
  void HandleWindowOpened();
  void HandleDayClicked();
  Turn HandleEventControl();
  void HandleYearSpinChanged();
  void HandleMonthSpinChanged();
  void HandleCloseButton();
  int32_t Leave();
};

// One call of CALENDAR1.
int32_t Calendar1(int32_t startDate);

}  // namespace veldrin

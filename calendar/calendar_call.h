#pragma once
// One call of CALENDAR: its variables and its steps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "frame/exported_data.h"
#include "frame/services.h"
#include "resources/windows/cell_grid.h"

namespace veldrin {

// The window variables, laid out byte for byte as the field list in the
// exported data block describes them, so that ClearRecord can clear them.
struct CalendarRecord {
  cwrun::StandardDate FirstOfMonth = 0;
  int32_t FirstCell = 0;
  cwrun::StandardDate LastOfMonth = 0;
  cwrun::FixedText<2> DayTexts[kCellCount];  // cell i is DayTexts[i - 1]
  cwrun::FixedText<20> MonthCaption;
  int32_t ShownYear = 0;
  int32_t ShownMonth = 0;
};
static_assert(std::is_standard_layout_v<CalendarRecord>);
static_assert(std::is_trivially_copyable_v<CalendarRecord>);
static_assert(offsetof(CalendarRecord, FirstOfMonth) == 0);
static_assert(offsetof(CalendarRecord, FirstCell) == 4);
static_assert(offsetof(CalendarRecord, LastOfMonth) == 8);
static_assert(offsetof(CalendarRecord, DayTexts) == 12);
static_assert(offsetof(CalendarRecord, MonthCaption) == 96);
static_assert(offsetof(CalendarRecord, ShownYear) == 116);
static_assert(offsetof(CalendarRecord, ShownMonth) == 120);
static_assert(sizeof(CalendarRecord) == kCalendarRecordSize);

// What the key table gives for a key press; 0 for a key not in it.
enum KeyActionCode : int32_t {
  kNoKeyAction = 0,
  kCancel = 1,
  kNextMonth = 2,
  kPreviousMonth = 3,
  kNextYear = 4,
  kPreviousYear = 5,
  kPreviousWeek = 6,
  kNextWeek = 7,
  kPreviousDay = 8,
  kNextDay = 9,
};

struct KeyTableEntry {
  cwrun::KeyCode keyCode;
  int32_t keyAction;
};

// The key table: Esc, which is never alerted, then the alerted keys in the
// order they are alerted.
std::span<const KeyTableEntry> KeyTable();

struct CalendarCall {
  // How one pass of the event loop ended.
  enum class Pass { Continue, Confirmed, Cancelled, LoopEnded };

  cwrun::WindowReference Window = 0;
  cwrun::StandardDate CurrentDate = 0;
  CalendarRecord Record;
  // The caption the window shows with the locale's names: UTF-8 takes up to
  // four bytes a character, more than the record's caption holds.
  cwrun::FixedText<4 * decltype(CalendarRecord::MonthCaption)::kLength> LocaleCaption;
  int32_t StartMonth = 0;
  int32_t StartYear = 0;
  bool TitleGiven = false;
  cwrun::Text TitleText;
  cwrun::Text MarkText;
  cwrun::FixedText<32> SavedMarks;
  int32_t ClickedControl = 0;
  int32_t KeyAction = kNoKeyAction;
  cwrun::StandardDate Result = 0;

  int32_t Run(cwrun::StandardDate startDate, std::optional<std::string_view> titleText,
              std::string_view markText);

  // Month display.
  void ShowMonth();
  void ShowCaption();
  void NormaliseMonthYear();
  void SelectCell();
  void ShowLocaleWeek();
  void WidenCaption();

  // Key table.
  void TranslateKey();

  // Start-up, event handling and exits.
  bool OpenCalendarWindow();
  void ClearWindowVariables();
  void PrepareWindow();
  void AlertKeys();
  Pass HandleEvent();
  bool RaisedByKeyPress() const;
  Pass RunKeyAction();
  void MoveCurrentDate(int32_t days);
  bool IsClosingEvent() const;
  bool HandleAcceptedControl();  // true when the event confirms
  void ShowToday();
  Pass FinishPass(int32_t passCode);
  void ConfirmingExit();
  void CancellingExit();
  int32_t Leave();
};

// One call of CALENDAR: a null title leaves the window's own.
int32_t Calendar(int32_t startDate, std::optional<std::string_view> titleText, std::string_view markText);

}  // namespace veldrin

#pragma once
// The keys under which the library's two windows are stored. Each module key
// has 20 characters, so every pointer p of their blocks names byte p + 0x13.
namespace veldrin {

inline constexpr char kCalendarModuleKey[] = "VELDRIN:CALENDAR.WIN";
inline constexpr char kCalendarWindowKey[] = "CALENDAR$CALWINDOW";
inline constexpr char kRegionalModuleKey[] = "VELDRIN:CALENDR1.WIN";
inline constexpr char kRegionalWindowKey[] = "CALENDAR1$LABEL";

}  // namespace veldrin

#pragma once
// Shared numeric types and the event, key and property codes the dialogs use.
#include <cstdint>

namespace cwrun {

using StandardDate = int32_t;   // Rata Die: 1 = Monday 1 January 1; 0 = no date
using ControlNumber = int16_t;  // 0 names the window itself
using ColourValue = int32_t;    // 0x00BBGGRR; -1 none
using KeyCode = int32_t;
using WindowReference = int32_t;  // 0 = none / the current window

constexpr StandardDate kNoDate = 0;
constexpr ColourValue kNoColour = -1;

// Event codes.
constexpr int32_t kEventAccepted = 1;
constexpr int32_t kEventNewSelection = 2;
constexpr int32_t kEventKeyPressed = 0x100;  // an alerted key was pressed; LastKeyCode() tells which
constexpr int32_t kEventCloseWindow = 0x201;
constexpr int32_t kEventCloseDown = 0x202;
constexpr int32_t kEventOpenWindow = 0x203;

// Key codes: Windows virtual keys below 0x100, kKeyModifier added for Ctrl.
constexpr KeyCode kKeyMouseLeft = 0x01;
constexpr KeyCode kKeyDoubleClick = 5;
constexpr KeyCode kKeyTab = 0x09;
constexpr KeyCode kKeyEnter = 0x0D;
constexpr KeyCode kKeyEscape = 0x1B;
constexpr KeyCode kKeySpace = 0x20;
constexpr KeyCode kKeyPageUp = 0x21;
constexpr KeyCode kKeyPageDown = 0x22;
constexpr KeyCode kKeyHome = 0x24;
constexpr KeyCode kKeyLeft = 0x25;
constexpr KeyCode kKeyUp = 0x26;
constexpr KeyCode kKeyRight = 0x27;
constexpr KeyCode kKeyDown = 0x28;
constexpr KeyCode kKeyDigit0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr KeyCode kKeyBackspace = 0x08;
constexpr KeyCode kKeyPadAdd = 0x6B;
constexpr KeyCode kKeyPadSubtract = 0x6D;
constexpr KeyCode kKeyModifier = 0x200;  // Ctrl

// Property codes.
constexpr int32_t kPropertyText = 0x7C00;  // window title (control 0) or a bound control's picture
constexpr int32_t kPropertyX = 0x7C02;
constexpr int32_t kPropertyY = 0x7C03;
constexpr int32_t kPropertyTextColour = 0x7C12;
constexpr int32_t kPropertyMarkColour = 0x7C5B;
constexpr int32_t kPropertyStatusText = 0x7D01;

}  // namespace cwrun

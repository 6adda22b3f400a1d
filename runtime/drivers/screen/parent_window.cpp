/*
 * Turns a textual parent window into an X11 id or a Wayland handle, and decides which parent
 * applies. A parent set by the program comes before the VELDRIN_PARENT variable, which is read and
 * parsed again on each request that finds no setting. The text as given is kept beside the parsed
 * value for use in messages.
 */
#include "runtime/drivers/screen/parent_window.h"

#include <cstdlib>
#include <mutex>

#include "runtime/base/hex.h"
#include "runtime/base/message_text.h"

namespace cwrun {
namespace {

std::mutex settingLock;
// Empty means the environment decides, so storing nullopt brings the variable back into play.
std::optional<ParentWindow> setting;

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A digit too large for the base is refused as well: 'a' is 10, which fails in base 10.
  return value < base ? value : -1;
}

// A whole number of at most 32 bits, none for 0 (no window has that id).
std::optional<uint32_t> WindowNumber(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Checking after each digit keeps the 64-bit sum from overflowing, however long the text;
    // 4294967296 is the first number refused.
    if (value > UINT32_MAX) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::optional<uint32_t> X11Number(std::string_view text) {
  // A bare "0x" is too short for the hex branch and fails as decimal at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return WindowNumber(text.substr(2), 16);
  return WindowNumber(text, 10);
}

// Takes 1 to 256 ASCII characters with no blanks or controls. The bytes are read as unsigned, so
// those from 0x80 up fail the upper bound.
bool PrintableHandle(std::string_view handle) {
  if (handle.empty() || handle.size() > 256) return false;
  for (unsigned char c : handle)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

Error Malformed(std::string_view text) {
  return Failure("the parent window " + QuoteForMessage(text, '"') +
                 " is neither an X11 window id (decimal or 0x-hex), x11:HEX nor wayland:HANDLE");
}

}  // namespace

Result<ParentWindow> ParseParentWindow(std::string_view text) {
  ParentWindow parent;
  parent.given = std::string(text);
  constexpr std::string_view kX11 = "x11:", kWayland = "wayland:";
  if (text.substr(0, kWayland.size()) == kWayland) {
    parent.system = ParentSystem::Wayland;
    parent.waylandHandle = std::string(text.substr(kWayland.size()));
    if (!PrintableHandle(parent.waylandHandle)) return Malformed(text);
    return parent;
  }
  std::optional<uint32_t> id;
  if (text.substr(0, kX11.size()) == kX11) {
    std::string_view hex = text.substr(kX11.size());
    // After "x11:" the digits are hex with or without 0x, so "x11:10" is window 16 while a plain
    // "10" is window 10.
    if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
    id = WindowNumber(hex, 16);
  } else {
    id = X11Number(text);
  }
  if (!id) return Malformed(text);
  parent.x11Window = *id;
  return parent;
}

void SetParentWindowSetting(std::optional<ParentWindow> parent) {
  std::lock_guard lock(settingLock);
  setting = std::move(parent);
}

Result<std::optional<ParentWindow>> ChosenParentWindow() {
  {
    // The lock covers only the copy of the setting; the environment is read after it is released.
    std::lock_guard lock(settingLock);
    if (setting) return std::optional<ParentWindow>(setting);
  }
  const char* value = std::getenv("VELDRIN_PARENT");
  if (value == nullptr || *value == '\0') return std::optional<ParentWindow>();
  Result<ParentWindow> parsed = ParseParentWindow(value);
  // A malformed variable is an error, unlike an unset or empty one, which means no parent.
  if (!parsed) return Failure("VELDRIN_PARENT: " + parsed.Reason());
  return std::optional<ParentWindow>(std::move(parsed).Value());
}

std::string DescribeParent(const ParentWindow& parent) {
  if (parent.system == ParentSystem::Wayland) return "the parent window " + QuoteForMessage(parent.given, '"');
  // The given text is added only where it is spelled differently from the hex form, as a decimal
  // id is.
  return "the parent window " + Hex(parent.x11Window) +
         (parent.given == Hex(parent.x11Window) ? "" : " (given as " + QuoteForMessage(parent.given, '"') + ")");
}

}  // namespace cwrun

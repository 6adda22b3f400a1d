#pragma once
// Window definitions as plain records, and their stored form (little-endian
// block: module key, root pointer, chained window and control records).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/codes.h"
#include "runtime/base/result.h"

namespace cwrun {

constexpr int16_t kNotGiven = INT16_MIN;  // 0x8000: a coordinate or size left to the runtime

enum class ControlKind : uint8_t {
  BoundText = 0x01,
  Text = 0x02,
  Image = 0x03,
  Region = 0x04,
  Box = 0x06,
  Ellipse = 0x07,
  Button = 0x09,
  Group = 0x0D,
  Spin = 0x10,
};

enum ControlFlags : uint32_t {
  kFlagDayText = 0x08,
  kFlagReportAtOnce = 0x10,
  kFlagImmediate = 0x20,
  kFlagGroupFrame = 0x200,
  kFlagHidden = 0x400,
  kFlagTransparent = 0x1000,
};

constexpr uint8_t kWindowRecordKind = 0x19;
constexpr uint32_t kWindowFlags = 0x10;

enum class VariableType : uint8_t { Number = 0x06, Text = 0x12 };

struct VariableDescriptor {
  VariableType type = VariableType::Number;
  uint16_t size = 4;  // characters of a text, 4 for a number
  friend bool operator==(const VariableDescriptor&, const VariableDescriptor&) = default;
};

struct FontDefinition {
  std::optional<std::string> face{};
  int16_t points = 0;              // 0: not given
  ColourValue colour = kNoColour;  // -1: not given
  int16_t weight = -1;             // -1: not given
  friend bool operator==(const FontDefinition&, const FontDefinition&) = default;
};

struct ControlDefinition {
  ControlKind kind = ControlKind::Text;
  uint32_t flags = 0;
  ControlNumber number = 0;
  int16_t x = 0, y = 0, width = kNotGiven, height = kNotGiven;
  std::optional<VariableDescriptor> variable{};  // bound text, spin
  std::string picture{};                         // stored without "@"
  std::optional<FontDefinition> font{};          // bound text, text, button, group
  std::string text{};                            // text, button: its text; image: file name
  std::optional<std::string> message{};          // button message text
  ColourValue frameColour = kNoColour;           // region, box, ellipse
  ColourValue fillColour = kNoColour;
  uint16_t keyCode = 0;  // button
  bool isDefault = false;
  double low = 0, high = 0, step = 0;  // spin
  friend bool operator==(const ControlDefinition&, const ControlDefinition&) = default;
};

struct WindowDefinition {
  std::string key{};  // e.g. "CALENDAR$CALWINDOW"
  uint32_t flags = kWindowFlags;
  int16_t x = kNotGiven, y = kNotGiven;
  int16_t width = 0, height = 0;  // the area that holds the controls
  std::optional<FontDefinition> font{};
  std::optional<std::string> title{};
  std::optional<std::string> iconFile{};
  uint8_t attributes[2] = {0, 0};      // bytes 39 and 40
  std::vector<int16_t> statusZones{};  // empty: no status bar; -1: the rest of the bar
  std::vector<ControlDefinition> controls{};  // chain order
  friend bool operator==(const WindowDefinition&, const WindowDefinition&) = default;
};

struct DefinitionBlock {
  std::string moduleKey{};
  std::vector<WindowDefinition> windows{};  // chain order
  friend bool operator==(const DefinitionBlock&, const DefinitionBlock&) = default;
};

// Every pointer and length is checked; a truncated or corrupt block, or a
// pointer chain that loops, is refused with the reason.
Result<DefinitionBlock> ReadDefinitionBlock(std::span<const uint8_t> block);
// The module key of a block, without reading the rest.
Result<std::string> ReadModuleKey(std::span<const uint8_t> block);
// The window of a block already read, by its exact key; points into `block`.
Result<const WindowDefinition*> ReadWindowDefinition(const DefinitionBlock& block, std::string_view windowKey);

// Parts are placed ahead of the records that point to them. Fails when the
// block would not fit the 16-bit pointers.
Result<std::vector<uint8_t>> WriteDefinitionBlock(const DefinitionBlock& block);

}  // namespace cwrun

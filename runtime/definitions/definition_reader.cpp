// Reads a stored definition block into plain records. Every pointer, length
// and chain is checked against the block; nothing is read through a cast.
#include <bit>
#include <cmath>
#include <unordered_set>

#include "runtime/definitions/definition.h"
#include "runtime/base/byte_cursor.h"
#include "runtime/base/hex.h"
#include "runtime/definitions/definition_layout.h"

namespace cwrun {
namespace {

using namespace layout;

// Walks one block from its header along the chains of windows, zones and controls. A failure is
// recorded in the cursor and not returned, so methods may hand back partial values that count only
// while Ok() holds. Header must run first, because Target and Windows depend on the offsets it
// stores.
class DefinitionReader {
 public:
  explicit DefinitionReader(std::span<const uint8_t> block) : cursor_(block) {}

  bool Ok() const { return cursor_.Ok(); }
  Error Failed() const { return Failure(cursor_.Reason()); }

  // Reads the module key and the root pointer; sets where pointers count from.
  std::string Header() {
    std::string key;
    if (!cursor_.TerminatedText(0, key)) {
      cursor_.Fail("header is truncated: the module key has no terminator inside the block");
      return key;
    }
    // A key is plain text; any other byte means the header is damaged.
    for (size_t at = 0; at < key.size(); ++at) {
      const auto byte = static_cast<uint8_t>(key[at]);
      if (byte < 0x20 || byte > 0x7E) {
        cursor_.Fail("header is damaged: the module key has byte " + Hex(byte) + " at " + Hex(at) +
                     ", which is not printable text");
        return key;
      }
    }
    // The root pointer follows the key's terminator: the 8 characters of "CALENDAR" put it at
    // offset 9, in bytes 9 and 10.
    rootOffset_ = key.size() + 1;
    if (!cursor_.Within(rootOffset_, 2)) {
      cursor_.Fail("header is truncated: no room for the root pointer at " + Hex(rootOffset_));
      return key;
    }
    root_ = cursor_.U16(rootOffset_);
    return key;
  }

  // The record of `length` bytes that a non-zero pointer names.
  size_t Target(uint16_t pointer, size_t length, const std::string& what) {
    // Pointers count from two bytes before the root pointer, plus nothing else: with rootOffset_
    // 9, pointer 2 names the root pointer itself and pointer 4 gives 11, the first byte after it.
    // Callers filter out pointer 0, which with an empty key would wrap below zero.
    size_t offset = pointer + rootOffset_ - 2;  // pointer >= 1 and rootOffset_ >= 1
    // Testing Ok() first keeps a follow-on problem from being reported over the first failure.
    if (Ok() && !cursor_.Within(offset, length)) {
      cursor_.Fail(what + " pointer " + Hex(pointer) + " names " + Hex(offset) +
                   ", outside the block (" + std::to_string(cursor_.Size()) + " bytes)");
    }
    return offset;
  }

  std::string Text(uint16_t pointer, const std::string& what) {
    std::string text;
    // The length is unknown until the terminator is found, so only one byte is asked for here; the
    // search below checks the rest.
    size_t offset = Target(pointer, 1, what);
    if (Ok() && !cursor_.TerminatedText(offset, text)) {
      cursor_.Fail(what + " at " + Hex(offset) + " has no terminator inside the block");
    }
    return text;
  }

  std::optional<std::string> OptionalText(uint16_t pointer, const std::string& what) {
    // Pointer 0 means the text is absent, which stays distinct from a present text of no
    // characters.
    if (pointer == 0) return std::nullopt;
    return Text(pointer, what);
  }

  std::string Picture(uint16_t pointer, const std::string& what) {
    if (pointer == 0) return {};
    std::string picture = Text(pointer, what);
    // Exactly 9 characters still pass. An absent picture and an empty one both come back as an
    // empty string.
    if (Ok() && picture.size() > kPictureMaxLength) {
      cursor_.Fail(what + " \"" + picture + "\" is longer than " + std::to_string(kPictureMaxLength) + " characters");
    }
    return picture;
  }

  std::optional<FontDefinition> Font(uint16_t pointer, const std::string& what) {
    if (pointer == 0) return std::nullopt;
    size_t at = Target(pointer, kFontLength, what);
    // The offset may lie outside the block after a failure, so no field is read from it.
    if (!Ok()) return std::nullopt;
    FontDefinition font;
    font.face = OptionalText(cursor_.U16(at + kFontFace), what + " face");
    font.points = cursor_.I16(at + kFontPoints);
    font.colour = static_cast<ColourValue>(cursor_.U32(at + kFontColour));
    font.weight = cursor_.I16(at + kFontWeight);
    return font;
  }

  // The size depends on the type: type 0x12 with size 30 is a text of 30 characters, while type
  // 0x06 is accepted with size 4 alone. Pointer 0 gives no descriptor.
  std::optional<VariableDescriptor> Descriptor(uint16_t pointer, const std::string& what) {
    if (pointer == 0) return std::nullopt;
    size_t at = Target(pointer, kDescriptorLength, what);
    if (!Ok()) return std::nullopt;
    uint8_t type = cursor_.U8(at + kDescriptorType);
    uint16_t size = cursor_.U16(at + kDescriptorSize);
    VariableDescriptor descriptor;
    if (type == static_cast<uint8_t>(VariableType::Text)) {
      descriptor.type = VariableType::Text;
      if (size == 0) cursor_.Fail(what + " at " + Hex(at) + " describes a text of 0 characters");
    } else if (type == static_cast<uint8_t>(VariableType::Number)) {
      descriptor.type = VariableType::Number;
      if (size != 4) {
        cursor_.Fail(what + " at " + Hex(at) + " describes a number of " + std::to_string(size) +
                     " bytes, not 4");
      }
    } else {
      cursor_.Fail(what + " at " + Hex(at) + " has unknown variable type " + Hex(type, 2));
    }
    descriptor.size = size;
    return descriptor;
  }

  std::vector<int16_t> Zones(uint16_t pointer) {
    std::vector<int16_t> zones;
    std::unordered_set<size_t> visited;
    while (pointer != 0 && Ok()) {
      size_t at = Target(pointer, kZoneLength, "status-bar zone");
      if (!Ok()) break;
      // Offsets already seen in this chain end the walk; a zone pointing back to an earlier one
      // would otherwise add widths without end.
      if (!visited.insert(at).second) {
        cursor_.Fail("status-bar zone chain loops back to " + Hex(at));
        break;
      }
      zones.push_back(cursor_.I16(at + kZoneWidth));
      pointer = cursor_.U16(at + kZoneNext);
    }
    return zones;
  }

  double Double(size_t at, const std::string& what) {
    // The eight bytes are taken as the bits of a double, not converted as an integer. Infinities
    // and NaN are refused.
    double value = std::bit_cast<double>(cursor_.U64(at));
    if (Ok() && !std::isfinite(value)) cursor_.Fail(what + " at " + Hex(at) + " is not a finite number");
    return value;
  }

  // Decodes the control record at `at`; returns the pointer to the next one.
  uint16_t Control(size_t at, ControlDefinition& control) {
    uint8_t kindByte = cursor_.U8(at + kControlKind);
    const ControlLayout* found = FindControlLayout(kindByte);
    if (found == nullptr) {
      cursor_.Fail("control record at " + Hex(at) + " has unknown kind " + Hex(kindByte, 2));
      return 0;
    }
    const ControlLayout& kind = *found;
    std::string what = std::string(kind.name) + " record at " + Hex(at);
    // Controls has checked only the 11 bytes of the common head. Full records run from 23 bytes
    // for an image to 66 for a spin, so the rest is checked once the kind is known.
    if (!cursor_.Within(at, kind.length)) {
      cursor_.Fail(what + " is truncated: it needs " + std::to_string(kind.length) + " bytes");
      return 0;
    }
    control.kind = kind.kind;
    control.flags = cursor_.U32(at + kControlFlags);
    control.number = cursor_.I16(at + kControlNumber);
    // For a text, whose box is 11, this reads x at 11, y at 13, width at 15 and height at 17 from
    // the start of the record.
    control.x = cursor_.I16(at + kind.box);
    control.y = cursor_.I16(at + kind.box + 2);
    control.width = cursor_.I16(at + kind.box + 4);
    control.height = cursor_.I16(at + kind.box + 6);
    // Two different zeros matter from here on: a layout offset of 0 skips the field and leaves its
    // default, while a stored pointer of 0 means this record does not use a field its kind has.
    if (kind.variable) control.variable = Descriptor(cursor_.U16(at + kind.variable), what + ": descriptor");
    if (kind.picture) control.picture = Picture(cursor_.U16(at + kind.picture), what + ": picture");
    if (kind.font) control.font = Font(cursor_.U16(at + kind.font), what + ": font");
    // A missing text becomes an empty one here; a missing button message stays absent.
    if (kind.text) control.text = OptionalText(cursor_.U16(at + kind.text), what + ": text").value_or("");
    if (kind.message) control.message = OptionalText(cursor_.U16(at + kind.message), what + ": message");
    if (kind.frameColour) control.frameColour = static_cast<ColourValue>(cursor_.U32(at + kind.frameColour));
    if (kind.fillColour) control.fillColour = static_cast<ColourValue>(cursor_.U32(at + kind.fillColour));
    if (kind.keyCode) control.keyCode = cursor_.U16(at + kind.keyCode);
    if (kind.isDefault) control.isDefault = cursor_.U8(at + kind.isDefault) != 0;
    if (kind.range) {
      // A spin's range starts at 40, so the three doubles lie at 40, 48 and 56 and end within its
      // 66 bytes.
      control.low = Double(at + kind.range, what + ": lowest value");
      control.high = Double(at + kind.range + 8, what + ": highest value");
      control.step = Double(at + kind.range + 16, what + ": step");
    }
    return cursor_.U16(at + kControlNext);
  }

  std::vector<ControlDefinition> Controls(uint16_t pointer) {
    std::vector<ControlDefinition> controls;
    // The set covers one chain only, so two windows may share control records without being taken
    // for a loop.
    std::unordered_set<size_t> visited;
    while (pointer != 0 && Ok()) {
      // Only the head can be asked for at this point, since the record's length depends on the
      // kind byte inside it.
      size_t at = Target(pointer, kControlHeadLength, "control");
      if (!Ok()) break;
      if (!visited.insert(at).second) {
        cursor_.Fail("control chain loops back to " + Hex(at));
        break;
      }
      ControlDefinition control;
      pointer = Control(at, control);
      // A control whose decoding failed is added too; the loop then stops on Ok(), and
      // ReadDefinitionBlock discards the whole result.
      controls.push_back(std::move(control));
    }
    return controls;
  }

  // Checks the window record that `pointer` names; returns its offset.
  size_t WindowRecord(uint16_t pointer) {
    // Covers all 53 bytes of the record, so Window can read its fixed fields without further range
    // checks.
    size_t at = Target(pointer, kWindowLength, "window record");
    if (!Ok()) return at;
    uint8_t kindByte = cursor_.U8(at);
    if (kindByte != kWindowRecordKind) {
      cursor_.Fail("record at " + Hex(at) + " is not a window record (kind " + Hex(kindByte, 2) + ")");
    }
    return at;
  }

  std::string WindowKey(size_t at) {
    uint16_t keyPointer = cursor_.U16(at + kWindowKey);
    // Unlike title or icon, the key is required: windows are looked up by it.
    if (Ok() && keyPointer == 0) cursor_.Fail("window record at " + Hex(at) + " has no window key");
    return keyPointer == 0 ? std::string() : Text(keyPointer, "window key");
  }

  uint16_t Window(size_t at, WindowDefinition& window) {
    // Read first because the menu bar message below quotes it.
    window.key = WindowKey(at);
    window.flags = cursor_.U32(at + kWindowFlagWord);
    window.x = cursor_.I16(at + kWindowX);
    window.y = cursor_.I16(at + kWindowY);
    window.width = cursor_.I16(at + kWindowWidth);
    window.height = cursor_.I16(at + kWindowHeight);
    window.font = Font(cursor_.U16(at + kWindowFont), "window font");
    window.title = OptionalText(cursor_.U16(at + kWindowTitle), "window title");
    window.iconFile = OptionalText(cursor_.U16(at + kWindowIcon), "icon file name");
    window.attributes[0] = cursor_.U8(at + kWindowAttributes);
    window.attributes[1] = cursor_.U8(at + kWindowAttributes + 1);
    // A menu bar is refused, not skipped, so a window is never returned with part of its
    // definition silently dropped.
    if (Ok() && cursor_.U16(at + kWindowMenu) != 0) {
      cursor_.Fail("window \"" + window.key + "\" has a menu bar, which no window here may carry");
    }
    window.statusZones = Zones(cursor_.U16(at + kWindowStatus));
    window.controls = Controls(cursor_.U16(at + kWindowControls));
    return cursor_.U16(at + kWindowNext);
  }

  std::vector<WindowDefinition> Windows() {
    std::vector<WindowDefinition> windows;
    std::unordered_set<size_t> visited;
    uint16_t pointer = root_;
    // When Header has failed, root_ is still 0; the Ok() test keeps the header's own reason from
    // giving way to this one.
    if (Ok() && pointer == 0) cursor_.Fail("block holds no window: the root pointer is 0");
    while (pointer != 0 && Ok()) {
      size_t at = WindowRecord(pointer);
      if (!Ok()) break;
      if (!visited.insert(at).second) {
        cursor_.Fail("window chain loops back to " + Hex(at));
        break;
      }
      WindowDefinition window;
      pointer = Window(at, window);
      windows.push_back(std::move(window));
    }
    return windows;
  }

 private:
  ByteCursor cursor_;
  // Matches an empty key, whose terminator alone precedes the root pointer, until Header sets the
  // real offset.
  size_t rootOffset_ = 1;
  uint16_t root_ = 0;
};

}  // namespace

Result<std::string> ReadModuleKey(std::span<const uint8_t> block) {
  DefinitionReader reader(block);
  std::string key = reader.Header();
  // Header reads the root pointer as well, so a block that ends right after its key is refused
  // even though the key itself was readable.
  if (!reader.Ok()) return reader.Failed();
  return key;
}

Result<DefinitionBlock> ReadDefinitionBlock(std::span<const uint8_t> block) {
  DefinitionReader reader(block);
  DefinitionBlock result;
  result.moduleKey = reader.Header();
  // No test is needed between the two steps, since Windows reads nothing after a failed header.
  // One failure anywhere refuses the whole block, including windows already read.
  result.windows = reader.Windows();
  if (!reader.Ok()) return reader.Failed();
  return result;
}

Result<const WindowDefinition*> ReadWindowDefinition(const DefinitionBlock& block, std::string_view windowKey) {
  // The comparison is exact, including case, and the first match in chain order wins if a key
  // occurs twice. The pointer is valid only while the block lives and its window list is
  // unchanged.
  for (const WindowDefinition& window : block.windows)
    if (window.key == windowKey) return &window;
  return Failure("block \"" + block.moduleKey + "\" holds no window \"" + std::string(windowKey) + "\"");
}

}  // namespace cwrun

// Writes plain records in their stored form: the header, then for each window
// its parts, its record, and each control's parts followed by the control.
// A part always lies ahead of the record that points to it.
#include <algorithm>
#include <bit>
#include <cmath>

#include "runtime/definitions/definition.h"
#include "runtime/base/hex.h"
#include "runtime/definitions/definition_layout.h"

namespace cwrun {
namespace {

using namespace layout;

// Builds the block in one growing byte vector and hands out offsets, which stay valid when the
// vector reallocates. Methods that write a part append it and return the 16-bit pointer for the
// owner's field; Control and Window take the offset of the field that must point to them and
// return that of their own next field. After a failure the methods can still write, so the bytes
// count only while Ok is true.
class DefinitionWriter {
 public:
  bool Ok() const { return reason_.empty(); }
  Error Failed() const { return Failure(reason_); }
  std::vector<uint8_t>& Bytes() { return bytes_; }

  // Keeps the first reason, so a failure that follows from an earlier one does not replace it. The
  // reason must not be empty, since Ok tells failure by it.
  void Fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
  }

  void Header(const std::string& moduleKey) {
    // The key is stored NUL-terminated with no length, so a NUL inside it would end it early for a
    // reader.
    if (moduleKey.find('\0') != std::string::npos) Fail("module key contains a NUL character");
    bytes_.assign(moduleKey.begin(), moduleKey.end());
    bytes_.push_back(0);
    rootOffset_ = bytes_.size();
    Reserve(2);
  }

  size_t RootOffset() const { return rootOffset_; }

  // Appends zeroed bytes. A field that is not set therefore reads 0, and the last record of a
  // chain needs no explicit end, as its next pointer stays 0.
  size_t Reserve(size_t length) {
    size_t at = bytes_.size();
    bytes_.resize(at + length, 0);
    return at;
  }

  void Put8(size_t at, uint8_t value) { bytes_[at] = value; }
  void Put16(size_t at, uint16_t value) { PutLittle(at, value, 2); }
  void Put32(size_t at, uint32_t value) { PutLittle(at, value, 4); }
  void PutDouble(size_t at, double value, const std::string& what) {
    if (!std::isfinite(value)) Fail(what + " is not a finite number");
    PutLittle(at, std::bit_cast<uint64_t>(value), 8);
  }

  // The pointer that names byte `at`.
  uint16_t PointerTo(size_t at) {
    // Pointers count from the root slot, with 2 added so that 0 is free to mean nothing. For the
    // module key "APP" the root is at 4 and the first part at 6, giving 6 + 2 - 4 = 4.
    size_t pointer = at + 2 - rootOffset_;
    if (pointer > UINT16_MAX) {
      Fail("block too large: offset " + Hex(at) + " needs pointer " + Hex(pointer) +
           ", which does not fit 16 bits");
      return 0;
    }
    return static_cast<uint16_t>(pointer);
  }

  uint16_t Text(const std::string& text, const std::string& what) {
    if (text.find('\0') != std::string::npos) Fail(what + " contains a NUL character");
    // An empty text still takes the byte of its terminator and gets a real pointer, which is how
    // OptionalText keeps a present but empty text apart from an absent one.
    size_t at = Reserve(text.size() + 1);
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    return PointerTo(at);
  }

  uint16_t OptionalText(const std::optional<std::string>& text, const std::string& what) {
    return text ? Text(*text, what) : 0;
  }

  uint16_t NonEmptyText(const std::string& text, const std::string& what) {
    // Empty and absent are stored alike here, as pointer 0.
    return text.empty() ? 0 : Text(text, what);
  }

  uint16_t Picture(const std::string& picture, const std::string& what) {
    if (picture.size() > kPictureMaxLength) {
      Fail(what + " \"" + picture + "\" is longer than " + std::to_string(kPictureMaxLength) + " characters");
    }
    return NonEmptyText(picture, what);
  }

  uint16_t Font(const std::optional<FontDefinition>& font, const std::string& what) {
    if (!font) return 0;
    uint16_t face = OptionalText(font->face, what + " face");
    size_t at = Reserve(kFontLength);
    Put16(at + kFontFace, face);
    Put16(at + kFontPoints, static_cast<uint16_t>(font->points));
    Put32(at + kFontColour, static_cast<uint32_t>(font->colour));
    Put16(at + kFontWeight, static_cast<uint16_t>(font->weight));
    return PointerTo(at);
  }

  uint16_t Descriptor(const std::optional<VariableDescriptor>& descriptor, const std::string& what) {
    if (!descriptor) return 0;
    if (descriptor->type == VariableType::Number && descriptor->size != 4) {
      Fail(what + " describes a number of " + std::to_string(descriptor->size) + " bytes, not 4");
    } else if (descriptor->type == VariableType::Text && descriptor->size == 0) {
      Fail(what + " describes a text of 0 characters");
    } else if (descriptor->type != VariableType::Number && descriptor->type != VariableType::Text) {
      Fail(what + " has an unknown variable type");
    }
    size_t at = Reserve(kDescriptorLength);
    Put8(at + kDescriptorType, static_cast<uint8_t>(descriptor->type));
    Put16(at + kDescriptorSize, descriptor->size);
    return PointerTo(at);
  }

  uint16_t Zones(const std::vector<int16_t>& zones) {
    uint16_t first = 0;
    size_t link = 0;  // where the previous zone keeps its next pointer
    for (int16_t width : zones) {
      size_t at = Reserve(kZoneLength);
      Put16(at + kZoneWidth, static_cast<uint16_t>(width));
      uint16_t pointer = PointerTo(at);
      // A first of 0 means no zone yet, since PointerTo gives at least 2 unless it fails. With two
      // zones, the first one's pointer is returned and the second one's goes into the first's next
      // field.
      if (first == 0) first = pointer; else Put16(link, pointer);
      link = at + kZoneNext;
    }
    return first;
  }

  // Fields the kind's record has no room for would be lost on the way.
  void CheckFieldsFit(const ControlDefinition& control, const ControlLayout& kind, const std::string& what) {
    auto refuse = [&](const char* field) { Fail(what + " cannot hold " + field); };
    // An offset of 0 in the layout means the kind has no such field. The control's value is
    // compared with its unset state, so a field left alone is accepted for every kind.
    if (!kind.variable && control.variable) refuse("a bound variable");
    if (!kind.picture && !control.picture.empty()) refuse("a picture");
    if (!kind.font && control.font) refuse("a font");
    if (!kind.text && !control.text.empty()) refuse("a text");
    if (!kind.message && control.message) refuse("a message text");
    if (!kind.frameColour && control.frameColour != kNoColour) refuse("a frame colour");
    if (!kind.fillColour && control.fillColour != kNoColour) refuse("a fill colour");
    if (!kind.keyCode && control.keyCode != 0) refuse("a key code");
    if (!kind.isDefault && control.isDefault) refuse("the default mark");
    if (!kind.range && (control.low != 0 || control.high != 0 || control.step != 0)) refuse("a range");
  }

  // Writes one control after its parts; returns where it keeps its next pointer.
  size_t Control(const ControlDefinition& control, size_t link) {
    const ControlLayout* found = FindControlLayout(static_cast<uint8_t>(control.kind));
    if (found == nullptr) {
      Fail("control " + std::to_string(control.number) + " has unknown kind " +
           Hex(static_cast<uint8_t>(control.kind), 2));
      // Without a layout nothing can be placed, so the caller gets its own link back; the recorded
      // failure then ends its loop.
      return link;
    }
    const ControlLayout& kind = *found;
    std::string what = std::string(kind.name) + " " + std::to_string(control.number);
    CheckFieldsFit(control, kind, what);

    // The parts are appended before the record is reserved, so the record stays in one piece with
    // its parts ahead of it. A part the kind has no field for is skipped, not written without a
    // pointer to it.
    uint16_t variable = kind.variable ? Descriptor(control.variable, what + ": descriptor") : 0;
    uint16_t picture = kind.picture ? Picture(control.picture, what + ": picture") : 0;
    uint16_t font = kind.font ? Font(control.font, what + ": font") : 0;
    uint16_t text = kind.text ? NonEmptyText(control.text, what + ": text") : 0;
    uint16_t message = kind.message ? OptionalText(control.message, what + ": message") : 0;

    size_t at = Reserve(kind.length);
    Put8(at + kControlKind, static_cast<uint8_t>(kind.kind));
    Put32(at + kControlFlags, control.flags);
    Put16(at + kControlNumber, static_cast<uint16_t>(control.number));
    Put16(at + kind.box, static_cast<uint16_t>(control.x));
    Put16(at + kind.box + 2, static_cast<uint16_t>(control.y));
    Put16(at + kind.box + 4, static_cast<uint16_t>(control.width));
    Put16(at + kind.box + 6, static_cast<uint16_t>(control.height));
    // The tests on the offsets matter: with an offset of 0 the write would land on the record's
    // first bytes.
    if (kind.variable) Put16(at + kind.variable, variable);
    if (kind.picture) Put16(at + kind.picture, picture);
    if (kind.font) Put16(at + kind.font, font);
    if (kind.text) Put16(at + kind.text, text);
    if (kind.message) Put16(at + kind.message, message);
    if (kind.frameColour) Put32(at + kind.frameColour, static_cast<uint32_t>(control.frameColour));
    if (kind.fillColour) Put32(at + kind.fillColour, static_cast<uint32_t>(control.fillColour));
    if (kind.keyCode) Put16(at + kind.keyCode, control.keyCode);
    if (kind.isDefault) Put8(at + kind.isDefault, control.isDefault ? 1 : 0);
    // The range is three doubles of 8 bytes each, so the layout must leave 24 bytes from
    // kind.range on.
    if (kind.range) {
      PutDouble(at + kind.range, control.low, what + ": lowest value");
      PutDouble(at + kind.range + 8, control.high, what + ": highest value");
      PutDouble(at + kind.range + 16, control.step, what + ": step");
    }
    // The link is the field in the window or in the previous control that points here; it can be
    // filled only now that the record's offset is known.
    Put16(link, PointerTo(at));
    return at + kControlNext;
  }

  // Writes one window with its controls; returns where it keeps its next pointer.
  size_t Window(const WindowDefinition& window, size_t link) {
    if (window.key.empty()) Fail("a window has no key");
    std::string what = "window \"" + window.key + "\"";
    uint16_t key = Text(window.key, what + ": key");
    uint16_t font = Font(window.font, what + ": font");
    uint16_t title = OptionalText(window.title, what + ": title");
    uint16_t icon = OptionalText(window.iconFile, what + ": icon file name");
    uint16_t status = Zones(window.statusZones);

    size_t at = Reserve(kWindowLength);
    Put8(at, kWindowRecordKind);
    Put32(at + kWindowFlagWord, window.flags);
    Put16(at + kWindowX, static_cast<uint16_t>(window.x));
    Put16(at + kWindowY, static_cast<uint16_t>(window.y));
    Put16(at + kWindowWidth, static_cast<uint16_t>(window.width));
    Put16(at + kWindowHeight, static_cast<uint16_t>(window.height));
    Put16(at + kWindowKey, key);
    Put16(at + kWindowFont, font);
    Put16(at + kWindowTitle, title);
    Put16(at + kWindowIcon, icon);
    Put8(at + kWindowAttributes, window.attributes[0]);
    Put8(at + kWindowAttributes + 1, window.attributes[1]);
    Put16(at + kWindowStatus, status);
    Put16(link, PointerTo(at));

    // The first control hangs from the window's own field and each later one from the control
    // before it, in the order of window.controls.
    size_t controlLink = at + kWindowControls;
    for (const ControlDefinition& control : window.controls) {
      if (!Ok()) break;
      controlLink = Control(control, controlLink);
    }
    return at + kWindowNext;
  }

 private:
  void PutLittle(size_t at, uint64_t value, size_t width) {
    // Lowest byte first whatever the host's byte order: 0x1234 in 2 bytes gives 34 12. The range
    // must already be reserved, as nothing here grows the vector.
    for (size_t i = 0; i < width; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }

  std::vector<uint8_t> bytes_;
  size_t rootOffset_ = 1;
  std::string reason_;
};

}  // namespace

// Writes the header, then chains the windows in order: the root slot takes the first window's
// pointer, and each Window call returns the field for the next one. Any failure gives the reason
// in place of the bytes.
Result<std::vector<uint8_t>> WriteDefinitionBlock(const DefinitionBlock& block) {
  DefinitionWriter writer;
  writer.Header(block.moduleKey);
  if (block.windows.empty()) writer.Fail("block \"" + block.moduleKey + "\" has no window");
  size_t link = writer.RootOffset();
  for (const WindowDefinition& window : block.windows) {
    if (!writer.Ok()) break;
    link = writer.Window(window, link);
  }
  if (!writer.Ok()) return writer.Failed();
  return std::move(writer.Bytes());
}

}  // namespace cwrun

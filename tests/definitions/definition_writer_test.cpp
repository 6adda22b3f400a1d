/*
 * Checks the stored form that the definition writer produces, by reading it back and by comparing
 * bytes at fixed offsets. The hand-made block and the two real window tables go through a round
 * trip; single-control blocks then pin down the record of each control kind, and further tests
 * cover refusals and the 16-bit pointer limit. Stored and Named turn the pointers in the bytes
 * into offsets. They hold for blocks whose module key has 20 characters, which is why OneControl
 * borrows the calendar's key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "resources/window_keys.h"
#include "resources/windows/window_tables.h"
#include "tests/definitions/definition_test_blocks.h"

namespace {

using namespace cwrun;
using namespace definition_test;

// A fatal gtest assertion needs a void function, so a failed write is recorded with EXPECT and an
// empty vector is returned.
std::vector<uint8_t> Written(const DefinitionBlock& block) {
  auto bytes = WriteDefinitionBlock(block);
  EXPECT_TRUE(bytes) << bytes.Reason();
  return bytes ? bytes.Value() : std::vector<uint8_t>{};
}

// Both windows' blocks have a 20-character module key: pointer p names p + 0x13.
constexpr size_t kPointerBase = 0x13;

// The sum is a size_t and does not wrap at 16 bits: pointer 0xFFFF names byte 0x10012. Pointer 0
// means an absent part, so callers test for it before they use this where the part is optional.
size_t Named(uint16_t pointer) { return pointer + kPointerBase; }

// Stops at the terminator or at the end of the bytes, whichever comes first; an offset past the
// end gives an empty text.
std::string TextAt(std::span<const uint8_t> bytes, size_t at) {
  std::string text;
  while (at < bytes.size() && bytes[at] != 0) text += static_cast<char>(bytes[at++]);
  return text;
}

// The reader's result is the input here, so this holds only if the reader keeps every stored value
// and the writer lays the parts out in the same order as the hand-made block.
TEST(DefinitionWriter, WritesTheHandMadeBlockByteForByte) {
  auto read = ReadDefinitionBlock(kHandMadeBlock);
  ASSERT_TRUE(read) << read.Reason();
  EXPECT_EQ(Written(read.Value()), kHandMadeBlock);
}

TEST(DefinitionWriter, BothWindowsReadBackAsTheirTables) {
  for (const DefinitionBlock& table : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    SCOPED_TRACE(table.moduleKey);
    std::vector<uint8_t> bytes = Written(table);
    ExactBuffer buffer(bytes);
    auto read = ReadDefinitionBlock(buffer.Span());
    ASSERT_TRUE(read) << read.Reason();
    // Compares whole blocks, so a field lost or altered on either side of the trip shows up, even
    // one that has no check of its own.
    EXPECT_TRUE(read.Value() == table);
    auto window = ReadWindowOf(buffer.Span(), table.windows[0].key);
    ASSERT_TRUE(window) << window.Reason();
    EXPECT_TRUE(window.Value() == table.windows[0]);
    auto checked = veldrin::WriteDefinitionBlockChecked(table);
    ASSERT_TRUE(checked) << checked.Reason();
    // The checked writer must give the same bytes as the plain one, not merely accept the table.
    EXPECT_EQ(checked.Value(), bytes);
  }
}

// Written bytes with the offset of their window record, so that a test can address a field by its
// offset within the record.
struct StoredWindow {
  std::vector<uint8_t> bytes;
  size_t windowAt = 0;
  uint16_t Field16(size_t offset) const { return Get16(bytes, windowAt + offset); }
};

StoredWindow Stored(const DefinitionBlock& table) {
  StoredWindow stored;
  stored.bytes = Written(table);
  // The root pointer follows the 20 key characters and their terminator, at byte 21.
  stored.windowAt = Named(Get16(stored.bytes, 21));
  return stored;
}

TEST(DefinitionWriter, HeaderIsTheModuleKeyAndTheRootPointer) {
  for (const char* key : {veldrin::kCalendarModuleKey, veldrin::kRegionalModuleKey}) {
    SCOPED_TRACE(key);
    DefinitionBlock table =
        std::string(key) == veldrin::kCalendarModuleKey ? veldrin::CalendarWindowBlock() : veldrin::RegionalWindowBlock();
    StoredWindow stored = Stored(table);
    ASSERT_EQ(std::string(key).size(), 20u);
    EXPECT_EQ(TextAt(stored.bytes, 0), key);
    EXPECT_EQ(stored.bytes[20], 0);
    size_t r = std::string(key).size() + 1;
    // With 20 characters r is 21, so a pointer names the byte 19, or 0x13, past its value. In the
    // hand-made block r is 4 and the distance is 2.
    EXPECT_EQ(r - 2, kPointerBase);
    EXPECT_EQ(stored.bytes[stored.windowAt], 0x19);
    EXPECT_EQ(Get32(stored.bytes, stored.windowAt + 3), 0x10u);
    EXPECT_EQ(stored.Field16(1), 0) << "one window per block";
    // The key field holds a pointer, not the text, so it has to go through Named before the text
    // can be read.
    EXPECT_EQ(TextAt(stored.bytes, Named(stored.Field16(17))), table.windows[0].key);
    EXPECT_EQ(stored.Field16(45), 0) << "no menu bar";
  }
}

TEST(DefinitionWriter, CalendarWindowRecordBytes) {
  StoredWindow stored = Stored(veldrin::CalendarWindowBlock());
  EXPECT_EQ(stored.bytes[stored.windowAt + 39], 0x02);
  EXPECT_EQ(stored.bytes[stored.windowAt + 40], 0x20);
  EXPECT_EQ(stored.Field16(7), 137);
  EXPECT_EQ(stored.Field16(9), 66);
  EXPECT_EQ(stored.Field16(11), 129);
  EXPECT_EQ(stored.Field16(13), 83);
  EXPECT_EQ(TextAt(stored.bytes, Named(stored.Field16(21))), "Calendar");
  EXPECT_EQ(TextAt(stored.bytes, Named(stored.Field16(27))), "CALENDAR.ICO");
  // The font is a record of its own: a pointer to the face at 0, points at 2, colour at 4 and
  // weight at 8. The face therefore takes a second pointer step.
  size_t fontAt = Named(stored.Field16(19));
  EXPECT_EQ(TextAt(stored.bytes, Named(Get16(stored.bytes, fontAt))), "Arial");
  EXPECT_EQ(Get16(stored.bytes, fontAt + 2), 9);
  EXPECT_EQ(Get32(stored.bytes, fontAt + 4), 0xFFFFFFFFu);
  EXPECT_EQ(Get16(stored.bytes, fontAt + 8), 700);
  ASSERT_NE(stored.Field16(51), 0);
  size_t zoneAt = Named(stored.Field16(51));
  // Get16 returns an unsigned value, so the stored 0xFFFF has to be cast to compare equal to -1.
  EXPECT_EQ(static_cast<int16_t>(Get16(stored.bytes, zoneAt)), -1);
  EXPECT_EQ(Get16(stored.bytes, zoneAt + 2), 0) << "one zone";
}

TEST(DefinitionWriter, RegionalWindowRecordBytes) {
  StoredWindow stored = Stored(veldrin::RegionalWindowBlock());
  EXPECT_EQ(stored.bytes[stored.windowAt + 39], 0xC2);
  EXPECT_EQ(stored.bytes[stored.windowAt + 40], 0x20);
  // 0x8000 in x and y is the stored mark for a position that is not given, unlike the calendar's
  // 137 and 66.
  EXPECT_EQ(stored.Field16(7), 0x8000);
  EXPECT_EQ(stored.Field16(9), 0x8000);
  EXPECT_EQ(stored.Field16(11), 123);
  EXPECT_EQ(stored.Field16(13), 82);
  EXPECT_EQ(stored.Field16(21), 0) << "no title";
  EXPECT_EQ(stored.Field16(27), 0) << "no icon";
  EXPECT_EQ(stored.Field16(51), 0) << "no status bar";
  size_t fontAt = Named(stored.Field16(19));
  EXPECT_EQ(TextAt(stored.bytes, Named(Get16(stored.bytes, fontAt))), "Times New Roman");
  EXPECT_EQ(Get16(stored.bytes, fontAt + 2), 8);
  EXPECT_EQ(Get16(stored.bytes, fontAt + 8), 400);
}

// Record lengths and the offsets of the pointers to parts, by kind.
const std::map<uint8_t, std::pair<size_t, std::vector<size_t>>> kKindPointers = {
    {0x01, {32, {11, 23, 25}}}, {0x02, {27, {21, 23}}}, {0x03, {23, {19}}},
    {0x04, {31, {}}},           {0x06, {27, {}}},       {0x07, {27, {}}},
    {0x09, {42, {19, 29, 33}}}, {0x0D, {37, {29}}},     {0x10, {66, {11, 35}}},
};

TEST(DefinitionWriter, PartsLieAheadOfTheRecordsThatPointToThem) {
  for (const DefinitionBlock& table : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    SCOPED_TRACE(table.moduleKey);
    StoredWindow stored = Stored(table);
    // These are the window's pointers to its key, font, title, icon and status bar. Zero means the
    // part is absent and has no place to check.
    for (size_t field : {17, 19, 21, 27, 51}) {
      if (stored.Field16(field) != 0) {
        EXPECT_LT(Named(stored.Field16(field)), stored.windowAt) << field;
      }
    }
    size_t controls = 0;
    // The window record is 53 bytes long, so the first control may start no earlier than this.
    size_t previousEnd = stored.windowAt + 53;
    for (uint16_t pointer = stored.Field16(15); pointer != 0; ++controls) {
      size_t at = Named(pointer);
      ASSERT_LT(at, stored.bytes.size());
      auto kind = kKindPointers.find(stored.bytes[at]);
      ASSERT_NE(kind, kKindPointers.end()) << "kind " << int{stored.bytes[at]};
      // A gap is allowed, because a control's own parts may sit between two records. In the
      // hand-made block the region ends at 157 and the spin starts at 165, after its descriptor
      // and picture.
      EXPECT_GE(at, previousEnd) << "records do not overlap";
      // The next pointer at offset 1 is left out of the table because it names a later record, so
      // the rule about parts does not apply to it.
      for (size_t field : kind->second.second) {
        uint16_t part = Get16(stored.bytes, at + field);
        if (part != 0) {
          EXPECT_LT(Named(part), at) << "control " << Get16(stored.bytes, at + 7) << " field " << field;
        }
      }
      previousEnd = at + kind->second.first;
      pointer = Get16(stored.bytes, at + 1);
    }
    EXPECT_EQ(controls, table.windows[0].controls.size());
    // After the loop previousEnd is the end of the last record. Equality shows that no part or
    // padding follows it, which the single-control tests rely on to find their record from the
    // end.
    EXPECT_EQ(previousEnd, stored.bytes.size()) << "the last control closes the block";
  }
}

// One control alone in a window: its record closes the block. Pointer fields
// are checked by what they name and then masked, every other byte by value.
struct PointerField {
  size_t offset;
  std::optional<std::string> text;  // the text it names; none for fonts and descriptors
};

// A control and the record expected for it. The pointer fields are zero in the record because
// their values depend on where the parts land; the pointers list checks them separately.
struct KindCase {
  const char* name;
  ControlDefinition control;
  std::vector<uint8_t> record;  // pointer fields as 0
  std::vector<PointerField> pointers;
};

// Bound text and spin carry a descriptor pointer at offset 11, so their position starts at 13
// instead of 11. A size left out is stored as 0x8000, seen as 0x00, 0x80, and the region's two
// missing colours as eight 0xFF bytes. In the button record the key code is at offset 25 and the
// default mark in the last byte, 41.
std::vector<KindCase> KindCases() {
  const FontDefinition font{.face = "Arial", .points = 8};
  return {
      {"bound text",
       {.kind = ControlKind::BoundText, .flags = 0x10, .number = 1, .x = 19, .y = 0, .height = 8,
        .variable = VariableDescriptor{VariableType::Text, 20}, .picture = "s15", .font = FontDefinition{.colour = 0xFF}},
       {0x01, 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 19, 0, 0, 0, 0x00, 0x80, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{11, std::nullopt}, {23, "s15"}, {25, std::nullopt}}},
      {"text",
       {.kind = ControlKind::Text, .flags = 0x1000, .number = 0, .x = 91, .y = 5, .height = 8,
        .font = FontDefinition{.colour = 0xFFFFFF}, .text = "Year"},
       {0x02, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 91, 0, 5, 0, 0x00, 0x80, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{21, "Year"}, {23, std::nullopt}}},
      {"image",
       {.kind = ControlKind::Image, .flags = 0x400, .number = 9, .x = 25, .y = 50, .text = "TODAY.ICO"},
       {0x03, 0, 0, 0, 0x04, 0, 0, 9, 0, 0, 0, 25, 0, 50, 0, 0x00, 0x80, 0x00, 0x80, 0, 0, 0, 0},
       {{19, "TODAY.ICO"}}},
      {"region",
       {.kind = ControlKind::Region, .number = 51, .x = 3, .y = 19, .width = 8, .height = 8},
       {0x04, 0, 0, 0, 0, 0, 0, 51, 0, 0, 0, 3, 0, 19, 0, 8, 0, 8, 0,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
       {}},
      {"box",
       {.kind = ControlKind::Box, .number = 2, .x = 87, .y = 4, .width = 39, .height = 77, .frameColour = 0,
        .fillColour = 0x808000},
       {0x06, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 87, 0, 4, 0, 39, 0, 77, 0, 0, 0, 0, 0, 0x00, 0x80, 0x80, 0x00},
       {}},
      {"ellipse",
       {.kind = ControlKind::Ellipse, .flags = 0x400, .number = 7, .x = 0, .y = 0, .width = 12, .height = 12,
        .frameColour = 0, .fillColour = 0x00FFFF},
       {0x07, 0, 0, 0, 0x04, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00},
       {}},
      {"button",
       {.kind = ControlKind::Button, .number = 94, .x = 91, .y = 53, .width = 29, .height = 11, .font = font,
        .text = "OK", .message = "Go", .keyCode = 0x0D, .isDefault = true},
       {0x09, 0, 0, 0, 0, 0, 0, 94, 0, 0, 0, 91, 0, 53, 0, 29, 0, 11, 0, 0, 0, 0, 0, 0, 0,
        0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {{19, "Go"}, {29, std::nullopt}, {33, "OK"}}},
      {"group",
       {.kind = ControlKind::Group, .flags = 0x200, .number = 4, .x = 1, .y = 14, .width = 85, .height = 64,
        .font = font},
       {0x0D, 0, 0, 0, 0x02, 0, 0, 4, 0, 0, 0, 1, 0, 14, 0, 85, 0, 64, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{29, std::nullopt}}},
      {"spin",
       {.kind = ControlKind::Spin, .flags = 0x30, .number = 5, .x = 91, .y = 35, .width = 29, .height = 13,
        .variable = VariableDescriptor{VariableType::Number, 4}, .picture = "n2", .low = 0, .high = 13, .step = -1},
       {0x10, 0, 0, 0x30, 0, 0, 0, 5, 0, 0, 0, 0, 0, 91, 0, 35, 0, 29, 0, 13, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,           // lowest 0.0
        0, 0, 0, 0, 0, 0, 0x2A, 0x40,     // highest 13.0
        0, 0, 0, 0, 0, 0, 0xF0, 0xBF,     // step -1.0
        0, 0},
       {{11, std::nullopt}, {35, "n2"}}},
  };
}

// The 20-character module key keeps kPointerBase valid. With a single control, its record is the
// last thing in the block.
DefinitionBlock OneControl(const ControlDefinition& control) {
  WindowDefinition window{.key = "T$ONE", .width = 10, .height = 10};
  window.controls.push_back(control);
  return DefinitionBlock{.moduleKey = veldrin::kCalendarModuleKey, .windows = {window}};
}

TEST(DefinitionWriter, ControlRecordsHaveTheirExactLayout) {
  for (const KindCase& kindCase : KindCases()) {
    SCOPED_TRACE(kindCase.name);
    std::vector<uint8_t> bytes = Written(OneControl(kindCase.control));
    ASSERT_GE(bytes.size(), kindCase.record.size());
    // The record is located from the end of the block, and the window's first-control pointer must
    // then name the same byte.
    size_t at = bytes.size() - kindCase.record.size();
    StoredWindow stored{bytes, Named(Get16(bytes, 21))};
    EXPECT_EQ(Named(stored.Field16(15)), at);
    std::vector<uint8_t> record(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    for (const PointerField& field : kindCase.pointers) {
      uint16_t pointer = Get16(record, field.offset);
      // A zero would mean that the part was dropped, and masking the field would hide that, so it
      // is ruled out first.
      ASSERT_NE(pointer, 0) << "field " << field.offset;
      EXPECT_LT(Named(pointer), at);
      if (field.text) {
        EXPECT_EQ(TextAt(bytes, Named(pointer)), *field.text);
      }
      // Masks the copy, not bytes, because the block is read back with its real pointers below.
      record[field.offset] = record[field.offset + 1] = 0;
    }
    EXPECT_EQ(record, kindCase.record);
    auto read = ReadWindowOf(bytes, "T$ONE");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read.Value().controls.size(), 1u);
    EXPECT_TRUE(read.Value().controls[0] == kindCase.control);
  }
}

TEST(DefinitionWriter, DescriptorsAreFiveBytes) {
  // 0x0123 has two different bytes, so the expected 0x23, 0x01 shows both the byte order and that
  // the length takes more than one byte.
  ControlDefinition text{.kind = ControlKind::BoundText, .variable = VariableDescriptor{VariableType::Text, 0x0123}};
  std::vector<uint8_t> bytes = Written(OneControl(text));
  // A bound text record is 32 bytes long and ends the block.
  size_t recordAt = bytes.size() - 32;
  size_t descriptorAt = Named(Get16(bytes, recordAt + 11));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(descriptorAt),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(descriptorAt + 5)),
            (std::vector<uint8_t>{0x12, 0x23, 0x01, 0, 0}));
  // The control has no picture or font, so its five-byte descriptor is the part directly ahead of
  // the record.
  EXPECT_EQ(descriptorAt + 5, recordAt);
}

struct Unwritable {
  const char* name;
  DefinitionBlock block;
  const char* reason;
};

std::vector<Unwritable> UnwritableBlocks() {
  // Puts the control into a window that can be written, so the refusal has to come from the
  // control.
  auto window = [](ControlDefinition control) { return OneControl(control); };
  // The text lies ahead of its own record, so 70000 characters push that record past byte 65554,
  // the last one a pointer can name in this block.
  DefinitionBlock tooLarge = OneControl({.kind = ControlKind::Text, .text = std::string(70000, 'x')});
  tooLarge.windows[0].controls.push_back({.kind = ControlKind::Text, .text = "after"});
  // The texts with an embedded NUL are built with an explicit length; from the literal alone,
  // std::string would stop at the NUL and there would be nothing to refuse. The "cannot hold"
  // cases each set one field that the stored record of that kind has no place for.
  return {
      {"no window", {.moduleKey = "K"}, "has no window"},
      {"window without key", {.moduleKey = "K", .windows = {WindowDefinition{}}}, "has no key"},
      {"NUL in the module key", {.moduleKey = std::string("A\0B", 3), .windows = {WindowDefinition{.key = "W"}}},
       "NUL"},
      {"NUL in a text", window({.kind = ControlKind::Text, .text = std::string("a\0b", 3)}), "NUL"},
      {"pointer past 16 bits", tooLarge, "does not fit 16 bits"},
      {"region with a text", window({.kind = ControlKind::Region, .text = "x"}), "region 0 cannot hold a text"},
      {"image with a font", window({.kind = ControlKind::Image, .font = FontDefinition{}}), "cannot hold a font"},
      {"box with a variable", window({.kind = ControlKind::Box, .variable = VariableDescriptor{}}),
       "cannot hold a bound variable"},
      {"text with a key code", window({.kind = ControlKind::Text, .keyCode = 0x0D}), "cannot hold a key code"},
      {"button with a range", window({.kind = ControlKind::Button, .high = 3}), "cannot hold a range"},
      {"group with a picture", window({.kind = ControlKind::Group, .picture = "n2"}), "cannot hold a picture"},
      {"spin with a default mark", window({.kind = ControlKind::Spin, .isDefault = true}), "cannot hold the default"},
      {"picture of ten characters", window({.kind = ControlKind::BoundText, .picture = "s123456789"}),
       "longer than 9"},
      {"number of two bytes",
       window({.kind = ControlKind::Spin, .variable = VariableDescriptor{VariableType::Number, 2}}), "not 4"},
      {"text of no characters",
       window({.kind = ControlKind::BoundText, .variable = VariableDescriptor{VariableType::Text, 0}}),
       "text of 0 characters"},
      {"step not a number",
       window({.kind = ControlKind::Spin, .step = std::numeric_limits<double>::quiet_NaN()}), "not a finite"},
      {"infinite highest value",
       window({.kind = ControlKind::Spin, .high = std::numeric_limits<double>::infinity()}), "not a finite"},
      {"unknown kind", window({.kind = static_cast<ControlKind>(0x0A)}), "unknown kind"},
  };
}

TEST(DefinitionWriter, RefusesWhatTheStoredFormCannotHold) {
  for (const Unwritable& fixture : UnwritableBlocks()) {
    SCOPED_TRACE(fixture.name);
    auto bytes = WriteDefinitionBlock(fixture.block);
    // Fatal, because Reason() is read next; the trace gives the name of the fixture that was
    // accepted.
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.Reason().find(fixture.reason), std::string::npos)
        << "expected a reason with \"" << fixture.reason << "\", got \"" << bytes.Reason() << "\"";
  }
}

TEST(DefinitionWriter, WritesUpToTheLastPointerThatFits) {
  // Grow the text ahead of the control until the control's record sits at
  // the highest byte a pointer can name, then one byte further.
  DefinitionBlock block = OneControl({.kind = ControlKind::Text, .text = "x"});
  // A text record is 27 bytes long and closes the block, so this is its offset while the text has
  // one character.
  size_t recordAt = Written(block).size() - 27;
  // Each added character moves the record by one byte. The target is 0xFFFF + 0x13 = 65554, and
  // the leading 1 is the character already there. If recordAt were 84, the text would need 65471
  // characters, moving the record by 65470.
  block.windows[0].controls[0].text = std::string(1 + 0xFFFF + kPointerBase - recordAt, 'x');
  auto bytes = WriteDefinitionBlock(block);
  ASSERT_TRUE(bytes) << bytes.Reason();
  size_t windowAt = Named(Get16(bytes.Value(), 21));
  // Confirms that the length worked out above really reaches the limit; otherwise the refusal
  // below would prove nothing about the boundary.
  EXPECT_EQ(Get16(bytes.Value(), windowAt + 15), 0xFFFF);
  auto read = ReadDefinitionBlock(bytes.Value());
  ASSERT_TRUE(read) << read.Reason();
  EXPECT_TRUE(read.Value() == block);

  // One more character puts the record at 65555, which would need pointer 0x10000.
  block.windows[0].controls[0].text += 'x';
  auto tooFar = WriteDefinitionBlock(block);
  ASSERT_FALSE(tooFar);
  EXPECT_NE(tooFar.Reason().find("does not fit 16 bits"), std::string::npos) << tooFar.Reason();
}

// The variables a procedure passes are matched, in order, to the controls
// that carry a descriptor.
std::vector<VariableDescriptor> StoredDescriptors(const DefinitionBlock& table) {
  // Goes through the written bytes rather than the table, so the order returned is that of the
  // stored control chain.
  auto read = ReadWindowOf(Written(table), table.windows[0].key);
  EXPECT_TRUE(read) << read.Reason();
  std::vector<VariableDescriptor> descriptors;
  if (!read) return descriptors;
  for (const ControlDefinition& control : read.Value().controls) {
    // Controls without a variable are skipped and leave no gap, so an index here counts bound
    // controls, not controls of the window.
    if (control.variable) descriptors.push_back(*control.variable);
  }
  return descriptors;
}

TEST(DefinitionWriter, StoredDescriptorsFollowTheBoundVariables) {
  const VariableDescriptor number{VariableType::Number, 4};
  const VariableDescriptor day{VariableType::Text, 2};

  std::vector<VariableDescriptor> calendar = {{VariableType::Text, 20}, number, number};
  // The day cells follow the leading variables: 1 + 2 + 42 = 45 for the calendar. The regional
  // window has one more number ahead of them, which makes 46 and shifts the days by one place.
  calendar.insert(calendar.end(), 42, day);
  EXPECT_EQ(calendar.size(), 45u);
  EXPECT_EQ(StoredDescriptors(veldrin::CalendarWindowBlock()), calendar);

  std::vector<VariableDescriptor> regional = {{VariableType::Text, 9}, number, number, number};
  regional.insert(regional.end(), 42, day);
  EXPECT_EQ(regional.size(), 46u);
  EXPECT_EQ(StoredDescriptors(veldrin::RegionalWindowBlock()), regional);
}

}  // namespace

/*
 * Checks the definition reader against one hand-made block and damaged copies of it. The good
 * block is compared field by field; the helpers then append, patch or cut bytes to make a second
 * window, a long picture or a malformed block, and the tests look for the decoded value or a
 * refusal with a reason. Patch offsets come from the kHandMade constants, so a change to the
 * block's layout must be carried through to them and to the literal pointers here. Most blocks are
 * read through an ExactBuffer, which lets the address sanitizer catch a read past the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "tests/definitions/definition_test_blocks.h"

namespace {

using namespace cwrun;
using namespace definition_test;

TEST(DefinitionReader, ReadsTheHandMadeBlock) {
  // The patched fixtures and the offsets in their expected reasons count on this size, 231 or
  // 0xE7.
  ASSERT_EQ(kHandMadeBlock.size(), kHandMadeSize);
  ExactBuffer buffer(kHandMadeBlock);
  auto read = ReadDefinitionBlock(buffer.Span());
  ASSERT_TRUE(read) << read.Reason();
  const DefinitionBlock& block = read.Value();
  EXPECT_EQ(block.moduleKey, "KEY");
  ASSERT_EQ(block.windows.size(), 1u);

  const WindowDefinition& window = block.windows[0];
  EXPECT_EQ(window.key, "W$X");
  EXPECT_EQ(window.flags, 0x10u);
  EXPECT_EQ(window.x, 5);
  // The stored bytes 0x00 0x80 give 0x8000, the mark for a coordinate that is absent; it must not
  // come out as the position -32768.
  EXPECT_EQ(window.y, kNotGiven);
  EXPECT_EQ(window.width, 100);
  EXPECT_EQ(window.height, 50);
  EXPECT_EQ(window.title, std::optional<std::string>("Hi"));
  EXPECT_EQ(window.iconFile, std::nullopt);
  EXPECT_EQ(window.font, (FontDefinition{.face = "Arial", .points = 9, .colour = kNoColour, .weight = 700}));
  EXPECT_EQ(window.attributes[0], 0x02);
  EXPECT_EQ(window.attributes[1], 0x20);
  EXPECT_EQ(window.statusZones, std::vector<int16_t>{-1});

  ASSERT_EQ(window.controls.size(), 3u);
  const ControlDefinition& text = window.controls[0];
  EXPECT_EQ(text.kind, ControlKind::BoundText);
  EXPECT_EQ(text.number, 8);
  EXPECT_EQ(text.flags, uint32_t{kFlagTransparent});
  EXPECT_EQ(text.variable, (VariableDescriptor{VariableType::Text, 2}));
  EXPECT_EQ(text.picture, "s2");
  EXPECT_EQ(text.font, std::nullopt);
  // The four numbers differ from one another, so a reader that swapped two fields would fail here.
  EXPECT_EQ(std::make_tuple(text.x, text.y, text.width, text.height), std::make_tuple(3, 19, 8, 12));

  const ControlDefinition& region = window.controls[1];
  EXPECT_EQ(region.kind, ControlKind::Region);
  EXPECT_EQ(region.number, 51);
  EXPECT_EQ(region.frameColour, kNoColour);
  // Colours are stored low byte first: 0x00 0x80 0x80 0x00 reads as 0x808000. The frame's four
  // 0xFF bytes read as no colour.
  EXPECT_EQ(region.fillColour, 0x808000);
  EXPECT_EQ(std::make_tuple(region.x, region.y, region.width, region.height), std::make_tuple(4, 20, 14, 6));

  const ControlDefinition& spin = window.controls[2];
  EXPECT_EQ(spin.kind, ControlKind::Spin);
  EXPECT_EQ(spin.number, 3);
  EXPECT_EQ(spin.flags, 0x30u);
  EXPECT_EQ(spin.variable, (VariableDescriptor{VariableType::Number, 4}));
  EXPECT_EQ(spin.picture, "n4");
  EXPECT_EQ(std::make_tuple(spin.x, spin.y, spin.width, spin.height), std::make_tuple(91, 13, 29, 21));
  EXPECT_EQ(spin.low, 1802.0);
  EXPECT_EQ(spin.high, 2099.0);
  EXPECT_EQ(spin.step, -1.0);
}

TEST(DefinitionReader, ReadsTheModuleKeyAlone) {
  auto key = ReadModuleKey(kHandMadeBlock);
  ASSERT_TRUE(key) << key.Reason();
  EXPECT_EQ(key.Value(), "KEY");
}

TEST(DefinitionReader, FindsAWindowByItsExactKey) {
  auto found = ReadWindowOf(kHandMadeBlock, "W$X");
  ASSERT_TRUE(found) << found.Reason();
  EXPECT_EQ(found.Value().controls.size(), 3u);

  // A prefix, a longer key, another case and an empty key must all miss, so the lookup can neither
  // match by prefix nor fold case.
  for (const char* other : {"W$", "W$XY", "w$x", ""}) {
    auto missing = ReadWindowOf(kHandMadeBlock, other);
    ASSERT_FALSE(missing) << other;
    EXPECT_NE(missing.Reason().find("holds no window"), std::string::npos) << missing.Reason();
  }
}

// A second window chained after the first, whose key and record lie past
// the end of the hand-made block.
std::vector<uint8_t> WithSecondWindow() {
  std::vector<uint8_t> bytes = kHandMadeBlock;
  size_t keyAt = bytes.size();
  // The key goes in at byte 231 and its terminator at 234, so the new window record starts at 235.
  for (char c : std::string("W$Y")) bytes.push_back(static_cast<uint8_t>(c));
  bytes.push_back(0);
  size_t windowAt = bytes.size();
  // A window record takes 53 bytes. Leaving the rest zero means no title, font, controls or status
  // bar, since pointer 0 stands for an absent part.
  bytes.resize(windowAt + 53, 0);
  bytes[windowAt] = 0x19;
  bytes[windowAt + 3] = 0x10;
  // A pointer names the byte two past its value in this block, hence the -2: the key at 231 is
  // stored as 229.
  Put16(bytes, windowAt + 17, static_cast<uint16_t>(keyAt - 2));
  // The first window's next pointer was 0, the end of the chain; it becomes 233, which names the
  // record at 235.
  Put16(bytes, kHandMadeWindowAt + 1, static_cast<uint16_t>(windowAt - 2));
  return bytes;
}

TEST(DefinitionReader, FollowsTheWindowChain) {
  std::vector<uint8_t> bytes = WithSecondWindow();
  ExactBuffer buffer(bytes);
  auto block = ReadDefinitionBlock(buffer.Span());
  ASSERT_TRUE(block) << block.Reason();
  ASSERT_EQ(block.Value().windows.size(), 2u);
  EXPECT_EQ(block.Value().windows[1].key, "W$Y");
  EXPECT_TRUE(block.Value().windows[1].controls.empty());

  auto second = ReadWindowOf(buffer.Span(), "W$Y");
  ASSERT_TRUE(second) << second.Reason();
  EXPECT_EQ(second.Value().title, std::nullopt);
  EXPECT_TRUE(second.Value().statusZones.empty());
  EXPECT_EQ(second.Value().font, std::nullopt);
}

// One damaged block with the words its refusal must contain. The name goes into the trace, to tell
// which fixture failed.
struct Malformed {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;  // a part of the expected reason
};

// Each change overwrites one byte of a fresh copy, so fixtures do not affect one another. at()
// throws on an offset outside the block instead of writing past it.
std::vector<uint8_t> Patched(std::initializer_list<std::pair<size_t, uint8_t>> changes) {
  std::vector<uint8_t> bytes = kHandMadeBlock;
  for (auto [at, value] : changes) bytes.at(at) = value;
  return bytes;
}

// Overwrites two bytes, low byte first, which is how the block stores pointers.
std::vector<uint8_t> Patched16(size_t at, uint16_t value) {
  std::vector<uint8_t> bytes = kHandMadeBlock;
  Put16(bytes, at, value);
  return bytes;
}

// Keeps the first size bytes; size must not be larger than the block.
std::vector<uint8_t> Cut(size_t size) { return {kHandMadeBlock.begin(), kHandMadeBlock.begin() + size}; }

// The title points at three letters appended without a terminator.
std::vector<uint8_t> UnterminatedTitle() {
  std::vector<uint8_t> bytes = kHandMadeBlock;
  // The pointer is taken before the letters are appended, while size() is still the offset where
  // they will start: 231, stored as 229.
  Put16(bytes, kHandMadeWindowAt + 21, static_cast<uint16_t>(bytes.size() - 2));
  for (char c : std::string("abc")) bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

// The bound text's picture points at a text appended to the block.
std::vector<uint8_t> WithPicture(const std::string& picture) {
  std::vector<uint8_t> bytes = kHandMadeBlock;
  Put16(bytes, kHandMadeBoundTextAt + 23, static_cast<uint16_t>(bytes.size() - 2));
  for (char c : picture) bytes.push_back(static_cast<uint8_t>(c));
  bytes.push_back(0);
  return bytes;
}

// The expected reasons name byte offsets, while the patches write pointers, which are two less.
// Patching the region's next pointer to 92, for example, leads back to the bound text at 94,
// reported as 0x5E. A font pointer of 223 names byte 225, where six bytes remain for a ten-byte
// font record.
std::vector<Malformed> MalformedBlocks() {
  const size_t w = kHandMadeWindowAt;
  // The two number cases patch the high bytes of a little-endian double. Ending the step in 0xF8
  // 0x7F makes it a NaN. For infinity the mantissa must be zero, so the 0x66 left from 2099.0 is
  // cleared as well; with it in place the value would be a NaN instead.
  return {
      {"empty block", {}, "module key has no terminator"},
      {"truncated header", {'K', 'E'}, "module key has no terminator"},
      {"module key not text", Patched({{0, 'K' ^ 0xFF}}), "module key has byte 0xB4 at 0x0, which is not printable"},
      {"control byte in the module key", Patched({{2, 0x1B}}), "module key has byte 0x1B at 0x2"},
      {"header without root pointer", {'K', 'E', 'Y', 0, 31}, "no room for the root pointer"},
      {"root pointer 0", Patched16(4, 0), "root pointer is 0"},
      {"root pointer past the end", Patched16(4, 0xFFF0), "outside the block"},
      {"root pointer names a control", Patched16(4, 92), "is not a window record (kind 0x01)"},
      {"window record cut short", Cut(w + 40), "outside the block"},
      {"window chain loop", Patched16(w + 1, 31), "window chain loops back to 0x21"},
      {"window without key", Patched16(w + 17, 0), "has no window key"},
      {"menu bar", Patched16(w + 45, 4), "menu bar"},
      {"control chain loop", Patched16(kHandMadeRegionAt + 1, 92), "control chain loops back to 0x5E"},
      {"control chained to itself", Patched16(kHandMadeSpinAt + 1, 163), "control chain loops back to 0xA5"},
      {"text without terminator", UnterminatedTitle(), "window title at 0xE7 has no terminator"},
      {"unknown kind", Patched({{kHandMadeBoundTextAt, 0x0A}}), "control record at 0x5E has unknown kind 0x0A"},
      {"window kind in the control chain", Patched({{kHandMadeRegionAt, 0x19}}), "unknown kind 0x19"},
      {"descriptor with bad type", Patched({{kHandMadeDescriptorAt, 0x07}}), "unknown variable type 0x07"},
      {"number descriptor of 2 bytes", Patched({{kHandMadeNumberDescriptorAt + 1, 2}}), "not 4"},
      {"text descriptor of 0 characters", Patched({{kHandMadeDescriptorAt + 1, 0}}), "text of 0 characters"},
      {"zone loop", Patched16(kHandMadeZoneAt + 2, 27), "status-bar zone chain loops"},
      {"zone past the end", Patched16(w + 51, 0xFFFF), "outside the block"},
      {"picture pointer just past the end", Patched16(kHandMadeBoundTextAt + 23, kHandMadeSize - 2),
       "names 0xE7, outside the block"},
      {"font record running past the end", Patched16(kHandMadeBoundTextAt + 25, kHandMadeSize - 2 - 6),
       "outside the block"},
      {"picture of 10 characters", WithPicture("s123456789"),
       "bound text record at 0x5E: picture \"s123456789\" is longer than 9 characters"},
      {"spin cut short", Cut(kHandMadeSpinAt + 30), "spin record at 0xA5 is truncated"},
      {"control head cut short", Cut(kHandMadeSpinAt + 5), "outside the block"},
      {"step not a number", Patched({{kHandMadeSpinAt + 62, 0xF8}, {kHandMadeSpinAt + 63, 0x7F}}),
       "step at 0xDD is not a finite number"},
      {"infinite highest value", Patched({{kHandMadeSpinAt + 53, 0}, {kHandMadeSpinAt + 54, 0xF0}, {kHandMadeSpinAt + 55, 0x7F}}),
       "highest value at 0xD5 is not a finite number"},
  };
}

// The accepted side of the limit: nine characters including the leading letter. The ten-character
// picture among the malformed blocks is the refused side.
TEST(DefinitionReader, APictureOfNineCharactersIsTheLongestRead) {
  ExactBuffer buffer(WithPicture("s12345678"));
  auto block = ReadDefinitionBlock(buffer.Span());
  ASSERT_TRUE(block) << block.Reason();
  EXPECT_EQ(block.Value().windows.at(0).controls.at(0).picture, "s12345678");
}

TEST(DefinitionReader, RefusesMalformedBlocksWithAReason) {
  for (const Malformed& fixture : MalformedBlocks()) {
    SCOPED_TRACE(fixture.name);
    ExactBuffer buffer(fixture.bytes);
    auto block = ReadDefinitionBlock(buffer.Span());
    // A fatal check, because Reason() is read next; it ends the whole test, so later fixtures do
    // not run after a failure.
    ASSERT_FALSE(block);
    EXPECT_NE(block.Reason().find(fixture.reason), std::string::npos)
        << "expected a reason with \"" << fixture.reason << "\", got \"" << block.Reason() << "\"";
    // The key W$X is the right one, so the lookup must fail because of the damage, and that
    // failure must carry a reason too.
    auto window = ReadWindowOf(buffer.Span(), "W$X");
    ASSERT_FALSE(window);
    EXPECT_FALSE(window.Reason().empty());
  }
}

// The spin record ends at the last byte of the block, so even a cut of one byte shortens a record
// that the chain reaches.
TEST(DefinitionReader, RefusesEveryTruncationOfTheHandMadeBlock) {
  for (size_t size = 0; size < kHandMadeBlock.size(); ++size) {
    ExactBuffer buffer(Cut(size));
    auto block = ReadDefinitionBlock(buffer.Span());
    EXPECT_FALSE(block) << "a block cut to " << size << " bytes was accepted";
    if (!block) {
      EXPECT_FALSE(block.Reason().empty());
    }
  }
}

// Any single corrupt byte either reads or is refused with a reason; under
// the sanitizers this also shows that nothing is read out of bounds.
TEST(DefinitionReader, SurvivesEverySingleByteCorruption) {
  for (size_t at = 0; at < kHandMadeBlock.size(); ++at) {
    // The four values cover zero, one, the largest 7-bit value and all bits set. Where the block
    // already holds the value, the copy is unchanged and reads normally.
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x7F}, uint8_t{0xFF}}) {
      ExactBuffer buffer(Patched({{at, value}}));
      auto block = ReadDefinitionBlock(buffer.Span());
      // Acceptance is not a failure here: a changed coordinate or colour, for instance, can still
      // make a well-formed block.
      if (!block) {
        EXPECT_FALSE(block.Reason().empty()) << "byte " << at;
      }
      auto window = ReadWindowOf(buffer.Span(), "W$X");
      if (!window) {
        EXPECT_FALSE(window.Reason().empty()) << "byte " << at;
      }
    }
  }
}

}  // namespace

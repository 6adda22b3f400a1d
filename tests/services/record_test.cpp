/*
 * Checks that clearing a record follows its field list: numbers become zero bytes and texts become
 * blanks, while bytes between or after the fields stay as they are. Records start out filled with
 * a marker byte, and the whole buffer is compared afterwards, so a stray write shows up anywhere.
 * One list comes from the loaded library, the others are written by hand. Refused lists must leave
 * the record untouched, which means that a list has to be checked to its end before the first byte
 * is written.
 */
#include "runtime/services/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/data_segment.h"
#include "runtime/loader/loader.h"
#include "runtime/loader/selectors.h"

namespace cwrun {
namespace {

using Bytes = std::vector<uint8_t>;

// The marker is neither zero nor a blank, so a cleared byte cannot be mistaken for an untouched
// one.
constexpr uint8_t kFill = 0xAA;

// The field list that the library hands out, read from the loaded library.
Bytes LibraryFieldList() {
  auto loaded = LoadModule(VELDRIN_LIBRARY_PATH);
  EXPECT_TRUE(loaded) << loaded.Reason();
  if (!loaded) return {};
  Module* module = loaded.Value();
  auto list = Resolve(FarPointer{veldrin::kFieldListOffset, module->dataSelector}, 46);
  EXPECT_TRUE(list) << list.Reason();
  // The bytes are copied because the resolved range lies in the module's data, which must not be
  // used after FreeModule.
  Bytes bytes = list ? Bytes(list.Value().begin(), list.Value().end()) : Bytes{};
  FreeModule(module);
  return bytes;
}

TEST(ClearRecord, TheCalendarRecordFromTheLibrary) {
  const Bytes fieldList = LibraryFieldList();
  ASSERT_EQ(fieldList.size(), 46u);
  // Six bytes past the record show that nothing beyond it is written.
  Bytes record(124 + 6, kFill);
  // Only the first 124 bytes are handed over as the record, so the rest acts as a guard.
  ASSERT_TRUE(ClearRecord(std::span(record).first(124), fieldList));

  // The ranges add up as 3 numbers of 4 bytes = 12, 42 cells of 2 bytes up to 96, 20 bytes of
  // caption up to 116, and 2 numbers up to 124.
  Bytes expected(124 + 6, kFill);
  std::fill(expected.begin(), expected.begin() + 12, 0);        // three numbers
  std::fill(expected.begin() + 12, expected.begin() + 96, ' ');  // 42 day cells of 2
  std::fill(expected.begin() + 96, expected.begin() + 116, ' '); // the caption
  std::fill(expected.begin() + 116, expected.begin() + 124, 0);  // year, month
  EXPECT_EQ(record, expected);
}

TEST(ClearRecord, EveryCutOfTheCalendarListIsRefused) {
  const Bytes fieldList = LibraryFieldList();
  ASSERT_EQ(fieldList.size(), 46u);
  // The lengths run from 0 to 45, so the complete list of 46 bytes is not among them.
  for (size_t length = 0; length < fieldList.size(); ++length) {
    Bytes record(124, kFill);
    const Status cleared = ClearRecord(record, std::span(fieldList).first(length));
    EXPECT_FALSE(cleared) << "a list cut to " << length << " bytes was accepted";
    EXPECT_EQ(record, Bytes(124, kFill)) << "cut to " << length;
  }
}

TEST(ClearRecord, TextArraysStepByTheTextLength) {
  // Three texts of 5 at offset 2, then a number at 20.
  const Bytes list = {0x16, 0x18, 2, 0, 0x00, 0x17, 3, 0, 0x12, 5, 0, 0x00, 0x18, 20, 0, 0x00, 0x06, 0x00};
  Bytes record(26, kFill);
  ASSERT_TRUE(ClearRecord(record, list));
  // Three texts of 5 from offset 2 end at 17. Bytes 17 to 19 belong to no field and keep the
  // marker.
  Bytes expected(26, kFill);
  std::fill(expected.begin() + 2, expected.begin() + 17, ' ');
  std::fill(expected.begin() + 20, expected.begin() + 24, 0);
  EXPECT_EQ(record, expected);
}

TEST(ClearRecord, NumberArraysAndBytesAfterTheEnd) {
  // Two numbers at 1; what follows the end byte is not part of the list.
  const Bytes list = {0x16, 0x18, 1, 0, 0x00, 0x17, 2, 0, 0x06, 0x00, 0xFF, 0x42};
  // The two numbers cover bytes 1 to 8, so a number need not start at a multiple of four.
  Bytes record(10, kFill);
  ASSERT_TRUE(ClearRecord(record, list));
  EXPECT_EQ(record, (Bytes{kFill, 0, 0, 0, 0, 0, 0, 0, 0, kFill}));
}

TEST(ClearRecord, AFieldEndingAtTheRecordEndFits) {
  const Bytes list = {0x16, 0x18, 6, 0, 0x00, 0x12, 4, 0, 0x00, 0x00};
  // The text covers bytes 6 to 9 of 10: an end equal to the record size is still inside.
  Bytes record(10, kFill);
  ASSERT_TRUE(ClearRecord(record, list));
  EXPECT_EQ(record, (Bytes{kFill, kFill, kFill, kFill, kFill, kFill, ' ', ' ', ' ', ' '}));
}

TEST(ClearRecord, MalformedListsAreRefusedAndTouchNothing) {
  struct Case {
    const char* name;
    Bytes list;
  };
  // The sizes are chosen against a record of 16 bytes: a number at 13 or a text of 7 at 10 would
  // end at 17. The huge array would end at 65535 + 65535 * 65535 = 4294901760, which is beyond a
  // signed 32-bit integer, so the bounds check needs a wider type.
  const Case cases[] = {
      {"empty", {}},
      {"no record opened", {0x18, 0, 0, 0x00, 0x06, 0x00}},
      {"only the opening", {0x16}},
      {"missing end byte", {0x16, 0x18, 0, 0, 0x00, 0x06}},
      {"unknown field code", {0x16, 0x19, 0, 0, 0x00, 0x06, 0x00}},
      {"nested record", {0x16, 0x16, 0x00}},
      {"unknown type", {0x16, 0x18, 0, 0, 0x00, 0x07, 0x00}},
      {"offset not followed by 0x00", {0x16, 0x18, 0, 0, 0x01, 0x06, 0x00}},
      {"text length not followed by 0x00", {0x16, 0x18, 0, 0, 0x00, 0x12, 2, 0, 0x05, 0x00}},
      {"truncated text length", {0x16, 0x18, 0, 0, 0x00, 0x12, 2}},
      {"truncated array count", {0x16, 0x18, 0, 0, 0x00, 0x17, 2}},
      {"array without element type", {0x16, 0x18, 0, 0, 0x00, 0x17, 2, 0}},
      {"array of arrays", {0x16, 0x18, 0, 0, 0x00, 0x17, 2, 0, 0x17, 2, 0, 0x06, 0x00}},
      {"number past the record", {0x16, 0x18, 13, 0, 0x00, 0x06, 0x00}},
      {"offset far past the record", {0x16, 0x18, 0xFF, 0xFF, 0x00, 0x06, 0x00}},
      {"text past the record", {0x16, 0x18, 10, 0, 0x00, 0x12, 7, 0, 0x00, 0x00}},
      {"array past the record", {0x16, 0x18, 0, 0, 0x00, 0x17, 5, 0, 0x06, 0x00}},
      {"huge array", {0x16, 0x18, 0xFF, 0xFF, 0x00, 0x17, 0xFF, 0xFF, 0x12, 0xFF, 0xFF, 0x00, 0x00}},
      // A good field first: the bad one after it must still stop the whole list.
      {"bad field after a good one", {0x16, 0x18, 0, 0, 0x00, 0x06, 0x18, 14, 0, 0x00, 0x06, 0x00}},
  };
  for (const Case& c : cases) {
    Bytes record(16, kFill);
    const Status cleared = ClearRecord(record, c.list);
    EXPECT_FALSE(cleared) << c.name;
    // A reason exists only for a failure, so it is not asked for when the check above has already
    // failed.
    if (!cleared) {
      EXPECT_FALSE(cleared.Reason().empty()) << c.name;
    }
    EXPECT_EQ(record, Bytes(16, kFill)) << c.name;
  }
}

}  // namespace
}  // namespace cwrun

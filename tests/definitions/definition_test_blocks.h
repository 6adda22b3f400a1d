#pragma once
// A small definition block written byte by byte, and reading helpers that put
// a fixture in a heap buffer of exactly its size, so that a read past the end
// is caught by the address sanitizer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/definitions/definition.h"

namespace definition_test {

// Reads the whole block, then takes one window of it by its key.
inline cwrun::Result<cwrun::WindowDefinition> ReadWindowOf(std::span<const uint8_t> bytes, std::string_view key) {
  auto block = cwrun::ReadDefinitionBlock(bytes);
  if (!block) return cwrun::Error{block.Reason()};
  auto window = cwrun::ReadWindowDefinition(block.Value(), key);
  if (!window) return cwrun::Error{window.Reason()};
  return *window.Value();
}

// Module key "KEY" (r = 4), so pointer p names byte p + 2. One window
// "W$X" with a bound text, a region and a spin, in the order the writer
// lays them out.
inline const std::vector<uint8_t> kHandMadeBlock = {
    // 0: module key and root pointer (31 names the window record at 33)
    'K', 'E', 'Y', 0, 31, 0,
    // 6: window key "W$X" (pointer 4)
    'W', '$', 'X', 0,
    // 10: face "Arial" (pointer 8)
    'A', 'r', 'i', 'a', 'l', 0,
    // 16: window font (pointer 14): face 8, 9 points, colour not given, weight 700
    8, 0, 9, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0x02,
    // 26: title "Hi" (pointer 24)
    'H', 'i', 0,
    // 29: status-bar zone (pointer 27): width -1, last
    0xFF, 0xFF, 0, 0,
    // 33: window record (pointer 31)
    0x19, 0, 0,                  // kind, next
    0x10, 0, 0, 0,               // flags
    5, 0, 0x00, 0x80,            // x 5, y not given
    100, 0, 50, 0,               // width, height
    92, 0,                       // first control
    4, 0, 14, 0, 24, 0,          // key, font, title
    0, 0, 0, 0,                  // zero
    0, 0,                        // no icon
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x02, 0x20,                  // attribute bytes
    0, 0, 0, 0,
    0, 0,                        // no menu bar
    0, 0, 0, 0,
    27, 0,                       // status bar
    // 86: descriptor (pointer 84): text of 2
    0x12, 2, 0, 0, 0,
    // 91: picture "s2" (pointer 89)
    's', '2', 0,
    // 94: bound text (pointer 92)
    0x01, 124, 0,                // kind, next: the region
    0x00, 0x10, 0, 0,            // flags: transparent
    8, 0, 0, 0,                  // number 8
    84, 0,                       // descriptor
    3, 0, 19, 0, 8, 0, 12, 0,    // x, y, width, height: no two alike
    0, 0,
    89, 0,                       // picture
    0, 0,                        // no font
    0, 0, 0, 0, 0,
    // 126: region (pointer 124)
    0x04, 163, 0,                // kind, next: the spin
    0, 0, 0, 0,
    51, 0, 0, 0,                 // number 51
    4, 0, 20, 0, 14, 0, 6, 0,
    0xFF, 0xFF, 0xFF, 0xFF,      // frame: none
    0x00, 0x80, 0x80, 0x00,      // fill: teal
    0, 0, 0, 0,
    // 157: descriptor (pointer 155): number
    0x06, 4, 0, 0, 0,
    // 162: picture "n4" (pointer 160)
    'n', '4', 0,
    // 165: spin (pointer 163)
    0x10, 0, 0,                  // kind, last
    0x30, 0, 0, 0,               // flags
    3, 0, 0, 0,                  // number 3
    155, 0,                      // descriptor
    91, 0, 13, 0, 29, 0, 21, 0,  // x, y, width, height
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    160, 0,                      // picture
    0, 0, 0,
    0, 0, 0, 0, 0, 0x28, 0x9C, 0x40,  // lowest 1802.0
    0, 0, 0, 0, 0, 0x66, 0xA0, 0x40,  // highest 2099.0
    0, 0, 0, 0, 0, 0, 0xF0, 0xBF,     // step -1.0
    0, 0,
};

inline constexpr size_t kHandMadeSize = 231;
inline constexpr size_t kHandMadeWindowAt = 33;
inline constexpr size_t kHandMadeZoneAt = 29;
inline constexpr size_t kHandMadeDescriptorAt = 86;
inline constexpr size_t kHandMadeBoundTextAt = 94;
inline constexpr size_t kHandMadeRegionAt = 126;
inline constexpr size_t kHandMadeNumberDescriptorAt = 157;
inline constexpr size_t kHandMadeSpinAt = 165;

// A copy on the heap with no slack after its last byte.
class ExactBuffer {
 public:
  explicit ExactBuffer(std::span<const uint8_t> bytes)
      : size_(bytes.size()), data_(new uint8_t[bytes.size() == 0 ? 1 : bytes.size()]) {
    std::copy(bytes.begin(), bytes.end(), data_.get());
  }
  std::span<const uint8_t> Span() const { return {data_.get(), size_}; }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> data_;
};

inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes.at(at) = static_cast<uint8_t>(value);
  bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

inline uint16_t Get16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t Get32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace definition_test

#pragma once
// Bounds-checked little-endian reads over bytes of a known size: by offset, or
// in turn from a position that each Next read moves on. The first failure
// sticks: later reads give 0 and keep the first reason. Header-only, like
// hex.h, for the stored-form tool.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/base/hex.h"

namespace cwrun {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  bool Ok() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  void Fail(std::string reason) {
    if (reason_.empty()) reason_ = reason.empty() ? "malformed block" : std::move(reason);
  }

  // Written so that offset + length cannot overflow.
  bool Within(size_t offset, size_t length) const {
    return !(offset > bytes_.size() || length > bytes_.size() - offset);
  }

  uint8_t U8(size_t offset) { return static_cast<uint8_t>(Little(offset, 1)); }
  uint16_t U16(size_t offset) { return static_cast<uint16_t>(Little(offset, 2)); }
  int16_t I16(size_t offset) { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) { return static_cast<uint32_t>(Little(offset, 4)); }
  uint64_t U64(size_t offset) { return Little(offset, 8); }

  // Reads in turn; a failed read leaves the position where it was.
  size_t Position() const { return position_; }
  uint8_t NextU8() { return static_cast<uint8_t>(Next(1)); }
  uint16_t NextU16() { return static_cast<uint16_t>(Next(2)); }

  // The zero-terminated text that starts at offset; false, with nothing read
  // past the end, when no terminator lies inside the bytes.
  bool TerminatedText(size_t offset, std::string& text) const {
    for (size_t at = offset; at < bytes_.size(); ++at) {
      if (bytes_[at] == 0) {
        text.assign(reinterpret_cast<const char*>(bytes_.data() + offset), at - offset);
        return true;
      }
    }
    return false;
  }

 private:
  uint64_t Little(size_t offset, size_t width) {
    if (!Ok()) return 0;
    if (!Within(offset, width)) {
      Fail("read of " + std::to_string(width) + " bytes at " + Hex(offset) + " runs past the end of the block (" +
           std::to_string(bytes_.size()) + " bytes)");
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = (value << 8) | bytes_[offset + i];
    return value;
  }
  uint64_t Next(size_t width) {
    const uint64_t value = Little(position_, width);
    if (Ok()) position_ += width;
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  std::string reason_;
};

}  // namespace cwrun

#pragma once
// Hexadecimal for messages, dumps and escapes: one spelling everywhere.
// Header-only so that the stored-form tool, which links no runtime, has it too.
#include <cstdint>
#include <string>

namespace cwrun {

// Upper-case digits, at least `minDigits` of them: HexDigits(0x1B, 2) == "1B".
inline std::string HexDigits(uint64_t value, int minDigits = 1) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char reversed[16];
  int count = 0;
  do {
    reversed[count++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  std::string text;
  for (int pad = count; pad < minDigits; ++pad) text.push_back('0');
  while (count > 0) text.push_back(reversed[--count]);
  return text;
}

// The same after "0x": Hex(0x5E) == "0x5E", Hex(0x101, 4) == "0x0101".
inline std::string Hex(uint64_t value, int minDigits = 1) { return "0x" + HexDigits(value, minDigits); }

}  // namespace cwrun

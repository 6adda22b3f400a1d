/*
 * Checks hexadecimal number texts with and without the 0x prefix.
 */
#include "runtime/base/hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace cwrun {
namespace {

// The count is a minimum: 0x101 with 4 digits is padded to 0101, while 0x12345 keeps all five.
TEST(Hex, UpperCaseDigitsWithAtLeastTheGivenCount) {
  const struct { uint64_t value; int digits; const char* expected; } cases[] = {
      {0, 1, "0"},        {0x5E, 1, "5E"},   {0x0A, 2, "0A"},   {0x101, 4, "0101"},
      {0x12345, 4, "12345"}, {0xFFFF, 4, "FFFF"}, {0x1B, 2, "1B"}, {~uint64_t{0}, 1, "FFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexDigits(c.value, c.digits), c.expected);
    EXPECT_EQ(Hex(c.value, c.digits), std::string("0x") + c.expected);
  }
}

}  // namespace
}  // namespace cwrun

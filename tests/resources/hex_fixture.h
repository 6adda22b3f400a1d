#pragma once
// Byte fixtures kept as text: a line per 16 bytes, its offset first, "#"
// starting a comment line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/result.h"

namespace resources_test {

cwrun::Result<std::vector<uint8_t>> ParseHexFixture(std::string_view text);
std::string FormatHexFixture(std::string_view comment, std::span<const uint8_t> bytes);

// The first offset at which the two differ, a missing byte included; nullopt
// when they are equal.
std::optional<size_t> FirstDifference(std::span<const uint8_t> expected, std::span<const uint8_t> actual);

}  // namespace resources_test

/*
 * Reads strict ISO dates and finds today's date, from the environment if it holds a valid one,
 * otherwise from the local clock.
 */
#include "runtime/services/dates.h"

#include <cstdlib>
#include <ctime>

namespace cwrun {

std::optional<StandardDate> ParseIsoDate(std::string_view text) {
  // The length check comes first, so every index used below is in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t count) -> std::optional<int32_t> {
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (!year || !month || !day) return std::nullopt;
  // Rejects impossible days such as 2026-02-29.
  return DateFromCivil({*year, *month, *day});
}

StandardDate TodayDate() {
  if (const char* fixed = std::getenv("VELDRIN_TODAY"); fixed != nullptr) {
    if (auto date = ParseIsoDate(fixed)) return *date;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return kFirstDate;
  // tm_mon counts from 0 and tm_year from 1900, hence the additions.
  return MakeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

}  // namespace cwrun

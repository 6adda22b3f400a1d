#pragma once
// What the command prints for a chosen date.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/codes.h"
#include "runtime/base/result.h"

namespace veldrin_host {

// "YYYY-MM-DD" with a four-digit year; empty for no date.
std::string IsoDate(cwrun::StandardDate date);

// The date under a strftime format, whatever its length; nullopt formats as
// IsoDate, and %Y, %G and %F give four-digit years as IsoDate does. A valid
// date is required.
cwrun::Result<std::string> FormatChosenDate(cwrun::StandardDate date, const std::optional<std::string>& format);

// result=N, date=YYYY-MM-DD and, when a text was handed over, handover=TEXT
// (converted to UTF-8), each ended by a newline.
std::string ReportLines(cwrun::StandardDate result, const std::optional<std::string>& handedOver);

}  // namespace veldrin_host

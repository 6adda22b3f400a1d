/*
 * Reduces what the desktop says about scaling to one whole render scale. Values from the
 * environment and the resource text pass through the same strict number parser, and one that does
 * not parse counts as absent. ScaleForDesktop then takes the first setting present, dividing the
 * two resolutions by 96 but not the two factors.
 */
#include "runtime/drivers/screen/desktop_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/render/render.h"

namespace cwrun {
namespace {

constexpr double kBaseDpi = 96;
constexpr double kMillimetresPerInch = 25.4;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? PositiveNumber(value) : std::nullopt;
}

// Any factor past the renderer's range is its largest scale, which the fit
// to the screen then lowers as far as it must.
int WholeScale(double factor) {
  // Catching large factors here also keeps lround and the cast to int within range.
  if (!(factor < kLastRenderScale)) return kLastRenderScale;
  // A factor of 0.4 rounds to 0, which the clamp lifts to the first scale; 144 dpi gives 1.5,
  // which rounds to 2.
  return std::clamp(static_cast<int>(std::lround(factor)), kFirstRenderScale, kLastRenderScale);
}

}  // namespace

std::optional<double> PositiveNumber(std::string_view text) {
  text = Trimmed(text);
  double value = 0;
  // Parsing stops at the first character that does not fit, so "2x" is refused by the check on
  // end. "inf" and "nan" do parse, hence the isfinite test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

std::optional<double> XftDpiOf(std::string_view resources) {
  std::optional<double> dpi;
  while (!resources.empty()) {
    // A last line without a newline runs to the end of the text; the second min keeps the prefix
    // removal in bounds there.
    const size_t end = std::min(resources.find('\n'), resources.size());
    const std::string_view line = resources.substr(0, end);
    resources.remove_prefix(std::min(end + 1, resources.size()));
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    // A later line with a bad value leaves the earlier one standing.
    if (const auto value = PositiveNumber(line.substr(colon + 1))) dpi = value;  // a later line wins
  }
  return dpi;
}

int ScaleForDesktop(const DesktopSettings& settings) {
  if (settings.gdkScale) return WholeScale(*settings.gdkScale);
  if (settings.qtScaleFactor) return WholeScale(*settings.qtScaleFactor);
  if (settings.xftDpi) return WholeScale(*settings.xftDpi / kBaseDpi);
  if (settings.screenDpi) return WholeScale(*settings.screenDpi / kBaseDpi);
  return kFirstRenderScale;
}

DesktopSettings DesktopSettingsFromEnvironment() {
  DesktopSettings settings;
  settings.gdkScale = Variable("GDK_SCALE");
  settings.qtScaleFactor = Variable("QT_SCALE_FACTOR");
  return settings;
}

std::optional<double> ScreenDpi(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return std::nullopt;
  // 1920 pixels over 508 mm are 20 inches, so 96 dpi.
  return pixels * kMillimetresPerInch / millimetres;
}

}  // namespace cwrun

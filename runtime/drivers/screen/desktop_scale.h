#pragma once
// The scale the desktop asks of its programs, found the way toolkits find it:
// the toolkits' scale variables, else the text resolution the desktop sets in
// the X resources (Xft.dpi), else the screen's physical resolution.
#include <optional>
#include <string_view>

namespace cwrun {

struct DesktopSettings {
  std::optional<double> gdkScale;       // GDK_SCALE
  std::optional<double> qtScaleFactor;  // QT_SCALE_FACTOR
  std::optional<double> xftDpi;         // Xft.dpi in the root window's RESOURCE_MANAGER
  std::optional<double> screenDpi;      // pixels over millimetres of the screen
};

// The first setting there is, as a whole render scale: 96 dpi is 1, and a
// half rounds up. 1 when the desktop says nothing.
int ScaleForDesktop(const DesktopSettings& settings);

// A number above 0 and nothing else, as the variables are read.
std::optional<double> PositiveNumber(std::string_view text);
// The value of the last "Xft.dpi:" line of a resource text, if it is a positive number.
std::optional<double> XftDpiOf(std::string_view resources);

// The toolkits' variables; the window system adds what its display says.
DesktopSettings DesktopSettingsFromEnvironment();
// A screen's resolution from its width in pixels and millimetres, when both are known.
std::optional<double> ScreenDpi(int pixels, int millimetres);

}  // namespace cwrun

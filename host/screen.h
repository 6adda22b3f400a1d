#pragma once
// The screen for a run without --events.
#include <optional>
#include <string>

#include "runtime/windows/driver.h"
#include "runtime/base/result.h"

namespace veldrin_host {

// A driver that shows the dialog in a window on the display, or why there is
// none; `windowSystem` is --window-system's value, when given.
cwrun::Result<cwrun::Driver*> OpenScreen(const std::optional<std::string>& windowSystem);

// The pixel scale that suits the display, for a run without --scale.
double ScreenScale();

}  // namespace veldrin_host

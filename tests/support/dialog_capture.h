#pragma once
// Runs the real dialogs of the library with a driver that renders what each
// one shows, as the screen driver would present it, between inputs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/render.h"
#include "runtime/windows/window_model.h"

namespace screen_test {

// One input for the window, given between two frames.
using Action = std::function<void(cwrun::Window&)>;

struct Frame {
  cwrun::Window window;  // as it was when drawn
  cwrun::PixelBuffer pixels;
  cwrun::DialogUnits units;  // pixels per unit when drawn
};

struct CalendarRun {
  std::string date = "2026-12-22";  // the start, also today
  std::optional<std::string> marks;
  double scale = 1.0;
  std::vector<Action> actions;
};

// A frame before each action and one after the last; the dialog then gets a
// close request.
std::vector<Frame> CaptureCalendar(const CalendarRun& run);
std::vector<Frame> CaptureCalendar1(const CalendarRun& run);

// Pixel rectangle of a control in a frame.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect RectOf(const Frame& frame, cwrun::ControlNumber control);
int ControlAreaHeight(const Frame& frame);

uint32_t PixelAt(const cwrun::PixelBuffer& buffer, int x, int y);
// How many pixels of the rectangle satisfy the test.
int CountPixels(const cwrun::PixelBuffer& buffer, const PixelRect& rect, const std::function<bool(uint32_t)>& test);

int Red(uint32_t pixel);
int Green(uint32_t pixel);
int Blue(uint32_t pixel);
bool IsColour(uint32_t pixel, int red, int green, int blue, int tolerance = 0);

}  // namespace screen_test

/*
 * Runs the library's calendar dialogs without a real screen and records what they would show. A
 * capturing driver is installed for the length of one call; each time the dialog waits for input,
 * it stores a rendered frame and then plays the next scripted action. When the script is used up,
 * the driver ends the dialog and the frames go back to the test. The remaining functions measure
 * those frames in pixels, by control, position or colour.
 */
#include "tests/support/dialog_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "include/veldrin/veldrin.h"
#include "runtime/services/dates.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "tests/support/dialog_session.h"

namespace screen_test {
namespace {

struct CaptureDriver {
  const std::vector<Action>* actions = nullptr;
  std::vector<Frame> frames;
  // The driver holds a pointer to this very object, so a CaptureDriver must not be copied or moved
  // once it is built.
  cwrun::Driver driver{this, nullptr, nullptr, Wait};

  static cwrun::WaitResult Wait(void* self, cwrun::Window& window) {
    auto& capture = *static_cast<CaptureDriver*>(self);
    // The frame is taken before the action runs, so a script of 2 actions gives 3 frames: the
    // opening state and one after each action.
    capture.frames.push_back({window, cwrun::RenderWindow(window), cwrun::DialogUnitsOf(window)});
    const size_t next = capture.frames.size() - 1;
    if (next >= capture.actions->size()) return cwrun::WaitResult::Ended;
    (*capture.actions)[next](window);
    return cwrun::WaitResult::Input;
  }
};

cwrun::StandardDate StartDate(const std::string& iso) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &year, &month, &day) != 3) ADD_FAILURE() << "bad date " << iso;
  return cwrun::MakeDate(month, day, year);
}

template <class Call>
std::vector<Frame> Capture(const CalendarRun& run, Call call) {
  CaptureDriver capture;
  capture.actions = &run.actions;
  // The dialog's idea of today is pinned to the start date, so the frames do not depend on the day
  // of the run.
  setenv("VELDRIN_TODAY", run.date.c_str(), 1);
  const double scale = cwrun::RenderScale();
  cwrun::SetRenderScale(run.scale);
  cwrun::SetDriver(&capture.driver);
  call(StartDate(run.date));
  // The driver is detached before this function returns, because it points into the local capture
  // object.
  cwrun::SetDriver(nullptr);
  cwrun::SetRenderScale(scale);
  if (capture.frames.empty()) ADD_FAILURE() << "the dialog never waited for input";
  // A member of a local is not moved implicitly, so without std::move the frames would be copied.
  return std::move(capture.frames);
}

}  // namespace

std::vector<Frame> CaptureCalendar(const CalendarRun& run) {
  cwrun::Module* module = dialog_test::Library();
  if (!module) return {};
  auto* calendar = reinterpret_cast<VeldrinCalendarFunction>(cwrun::GetProcAddress(*module, VELDRIN_ORDINAL_CALENDAR));
  if (!calendar) {
    ADD_FAILURE() << "CALENDAR is not exported";
    return {};
  }
  return Capture(run, [&](cwrun::StandardDate start) {
    // Without marks the call gets a null pointer and length 0, which differs from marks that are
    // present but empty.
    const char* marks = run.marks ? run.marks->data() : nullptr;
    calendar(start, nullptr, 0, marks, run.marks ? run.marks->size() : 0);
  });
}

std::vector<Frame> CaptureCalendar1(const CalendarRun& run) {
  cwrun::Module* module = dialog_test::Library();
  if (!module) return {};
  auto* calendar1 =
      reinterpret_cast<VeldrinCalendar1Function>(cwrun::GetProcAddress(*module, VELDRIN_ORDINAL_CALENDAR1));
  if (!calendar1) {
    ADD_FAILURE() << "CALENDAR1 is not exported";
    return {};
  }
  return Capture(run, [&](cwrun::StandardDate start) { calendar1(start); });
}

PixelRect RectOf(const Frame& frame, cwrun::ControlNumber number) {
  const cwrun::Control* control = cwrun::FindControl(frame.window, number);
  if (!control) {
    ADD_FAILURE() << "no control " << number;
    return {};
  }
  // Edges are rounded instead of widths, so neighbouring controls meet without a gap or overlap.
  // At a scale of 1.25, a control at 10 with width 10 runs from 13 to 25, and its neighbour at 20
  // starts at 25.
  const double scale = frame.units.x, scaleY = frame.units.y;
  const int left = static_cast<int>(std::lround(control->x * scale));
  const int top = static_cast<int>(std::lround(control->y * scaleY));
  const int right = static_cast<int>(std::lround((control->x + control->width) * scale));
  const int bottom = static_cast<int>(std::lround((control->y + control->height) * scaleY));
  return {left, top, right - left, bottom - top};
}

int ControlAreaHeight(const Frame& frame) {
  return static_cast<int>(std::lround(frame.window.height * frame.units.y));
}

uint32_t PixelAt(const cwrun::PixelBuffer& buffer, int x, int y) {
  if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) {
    ADD_FAILURE() << "pixel " << x << "," << y << " lies outside " << buffer.width << "x" << buffer.height;
    return 0;
  }
  // Rows follow one another without padding; the cast makes the product a size_t, so it cannot
  // overflow an int.
  return buffer.pixels[static_cast<size_t>(y) * buffer.width + x];
}

int CountPixels(const cwrun::PixelBuffer& buffer, const PixelRect& rect, const std::function<bool(uint32_t)>& test) {
  int count = 0;
  // The rectangle is clipped to the buffer, so parts outside it are not counted and no overlap
  // gives 0.
  for (int y = std::max(0, rect.y); y < std::min(buffer.height, rect.y + rect.height); ++y)
    for (int x = std::max(0, rect.x); x < std::min(buffer.width, rect.x + rect.width); ++x)
      if (test(buffer.pixels[static_cast<size_t>(y) * buffer.width + x])) ++count;
  return count;
}

// The top byte is dropped by the mask: 0xFF204060 has red 0x20, green 0x40 and blue 0x60.
int Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int Blue(uint32_t pixel) { return pixel & 0xFF; }

// The tolerance applies to each channel separately and includes its limit.
bool IsColour(uint32_t pixel, int red, int green, int blue, int tolerance) {
  return std::abs(Red(pixel) - red) <= tolerance && std::abs(Green(pixel) - green) <= tolerance &&
         std::abs(Blue(pixel) - blue) <= tolerance;
}

}  // namespace screen_test

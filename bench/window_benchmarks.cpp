// The parts of a call: opening a stored window, one full render, one key
// press handled by the dialog and redrawn.
#include <benchmark/benchmark.h>

#include "bench/library_session.h"
#include "resources/window_keys.h"
#include "runtime/windows/input.h"
#include "runtime/render/render.h"
#include "runtime/windows/windows.h"

namespace {

void BM_OpenWindow(benchmark::State& state) {
  veldrin_bench::LoadLibraryOnce();
  veldrin_bench::BoundStorage storage =
      veldrin_bench::BindAllOf(veldrin::kCalendarModuleKey, veldrin::kCalendarWindowKey);
  if (storage.variables.size() != 45) {
    state.SkipWithError("CALWINDOW does not bind 45 variables");
    return;
  }
  for (auto _ : state) {
    cwrun::WindowReference window =
        cwrun::OpenWindow(veldrin::kCalendarModuleKey, veldrin::kCalendarWindowKey, storage.variables);
    if (window == 0) {
      state.SkipWithError(cwrun::LastWindowError().c_str());
      return;
    }
    cwrun::CloseWindow(window);
  }
}
BENCHMARK(BM_OpenWindow);

// Renders the dialog as its call has drawn it, from inside the call.
void BM_Render(benchmark::State& state) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  const bool regional = state.range(0) == 1;
  const double scale = static_cast<double>(state.range(1));
  state.SetLabel(std::string(regional ? "CALENDAR1" : "CALENDAR") + " scale " + std::to_string(state.range(1)));
  bool rendered = false;
  veldrin_bench::InsideDialog inside([&](cwrun::Window& window) {
    if (rendered) return cwrun::WaitResult::Ended;
    cwrun::SetRenderScale(scale);
    for (auto _ : state) {
      cwrun::PixelBuffer buffer = cwrun::RenderWindow(window);
      benchmark::DoNotOptimize(buffer.pixels.data());
    }
    cwrun::SetRenderScale(1.0);
    rendered = true;
    return cwrun::WaitResult::Ended;
  });
  cwrun::SetDriver(inside.AsDriver());
  if (regional) {
    library.calendar1(0);
  } else {
    veldrin_bench::CallCalendar(library);
  }
  cwrun::SetDriver(nullptr);
  if (!rendered) state.SkipWithError("the dialog never waited for input");
}
BENCHMARK(BM_Render)->Args({0, 1})->Args({0, 2})->Args({1, 1})->Args({1, 2});

// One iteration: an alerted key goes in, CALENDAR handles it, the window is
// rendered again, as the screen driver does before it waits. The keys
// alternate so the date stays near its start.
void BM_KeyPress(benchmark::State& state) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  const bool byMonth = state.range(0) == 1;
  const cwrun::KeyCode keys[2] = {byMonth ? cwrun::kKeyPageDown : cwrun::kKeyRight,
                                  byMonth ? cwrun::kKeyPageUp : cwrun::kKeyLeft};
  state.SetLabel(byMonth ? "PageDown/PageUp" : "Right/Left");
  uint64_t pressed = 0;
  uint64_t drawnRevision = 0;
  bool unchanged = false;
  veldrin_bench::InsideDialog inside([&](cwrun::Window& window) {
    if (pressed > 0) {
      if (window.revision == drawnRevision) unchanged = true;
      cwrun::PixelBuffer buffer = cwrun::RenderWindow(window);
      benchmark::DoNotOptimize(buffer.pixels.data());
    }
    drawnRevision = window.revision;
    if (!state.KeepRunning()) return cwrun::WaitResult::Ended;
    cwrun::InputKey(window, keys[pressed++ % 2], {});
    return cwrun::WaitResult::Input;
  });
  cwrun::SetDriver(inside.AsDriver());
  veldrin_bench::CallCalendar(library);
  cwrun::SetDriver(nullptr);
  if (unchanged) state.SkipWithError("a key press left the window unchanged");
}
BENCHMARK(BM_KeyPress)->Arg(0)->Arg(1);

}  // namespace

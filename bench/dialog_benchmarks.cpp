// Whole headless dialog calls: open the window from its stored form, ten
// scripted events through the script driver, confirm, close.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "bench/library_session.h"

namespace {

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};
NullBuffer gNullBuffer;
std::ostream gNowhere(&gNullBuffer);

void BM_CalendarCall(benchmark::State& state) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  const cwrun::Script script = veldrin_bench::ParseOrExit(veldrin_bench::kCalendarScript);
  int32_t chosen = 0;
  for (auto _ : state) {
    cwrun::ScriptDriver driver(script, gNowhere);
    cwrun::SetDriver(driver.AsDriver());
    chosen = veldrin_bench::CallCalendar(library);
    benchmark::DoNotOptimize(chosen);
  }
  cwrun::SetDriver(nullptr);
  if (chosen == 0) state.SkipWithError("the scripted CALENDAR call chose nothing");
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalendarCall);

void BM_Calendar1Call(benchmark::State& state) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  const cwrun::Script script = veldrin_bench::ParseOrExit(veldrin_bench::kCalendar1Script);
  int32_t chosen = 0;
  for (auto _ : state) {
    cwrun::ScriptDriver driver(script, gNowhere);
    cwrun::SetDriver(driver.AsDriver());
    chosen = library.calendar1(0);
    benchmark::DoNotOptimize(chosen);
  }
  cwrun::SetDriver(nullptr);
  if (chosen == 0) state.SkipWithError("the scripted CALENDAR1 call chose nothing");
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Calendar1Call);

}  // namespace

BENCHMARK_MAIN();

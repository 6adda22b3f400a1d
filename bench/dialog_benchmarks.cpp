// Whole headless dialog calls: open the window from its stored form, ten
// scripted events through the script driver, confirm, close.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/library_session.h"

namespace {

// With no put area set, the stream hands characters to overflow one by one; returning c reports
// success, so the stream stays usable while the driver's output is dropped.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};
NullBuffer gNullBuffer;
std::ostream gNowhere(&gNullBuffer);

// CALENDAR called once an iteration, driven by `script` afresh each time.
void CallCalendarEachIteration(benchmark::State& state, const cwrun::Script& script) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  int32_t chosen = 0;
  for (auto _ : state) {
    cwrun::ScriptDriver driver(script, gNowhere);
    cwrun::SetDriver(driver.AsDriver());
    chosen = veldrin_bench::CallCalendar(library);
    benchmark::DoNotOptimize(chosen);
  }
  cwrun::SetDriver(nullptr);
  if (chosen == 0) state.SkipWithError("the scripted CALENDAR call chose nothing");
}

void BM_CalendarCall(benchmark::State& state) {
  CallCalendarEachIteration(state, veldrin_bench::ParseOrExit(veldrin_bench::kCalendarScript));
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalendarCall);

// Argument 1: with an initialisation file that sets the regional order and
// separator, as a configured machine has; 0: no file at all.
void BM_Calendar1Call(benchmark::State& state) {
  const auto& library = veldrin_bench::LoadLibraryOnce();
  const cwrun::Script script = veldrin_bench::ParseOrExit(veldrin_bench::kCalendar1Script);
  // The process id keeps two runs at the same time from writing each other's file.
  const std::string iniPath = "/tmp/veldrin-bench-" + std::to_string(getpid()) + ".ini";
  if (state.range(0) == 1) {
    std::FILE* ini = std::fopen(iniPath.c_str(), "w");
    if (!ini) {
      state.SkipWithError("cannot write the initialisation file");
      return;
    }
    std::fputs("[windows]\nload=\n\n[Intl]\niDate=1\nsDate=.\n", ini);
    std::fclose(ini);
    // This must come after LoadLibraryOnce, whose first call sets VELDRIN_INI itself and would
    // overwrite this path.
    setenv("VELDRIN_INI", iniPath.c_str(), 1);
  }
  state.SetLabel(state.range(0) == 1 ? "with win.ini" : "no win.ini");
  int32_t chosen = 0;
  for (auto _ : state) {
    cwrun::ScriptDriver driver(script, gNowhere);
    cwrun::SetDriver(driver.AsDriver());
    chosen = library.calendar1(0);
    benchmark::DoNotOptimize(chosen);
  }
  cwrun::SetDriver(nullptr);
  if (state.range(0) == 1) {
    // Load runs once per process and will not set its path again, so it is put back here before
    // the file goes.
    setenv("VELDRIN_INI", "/nonexistent/veldrin-bench.ini", 1);
    std::remove(iniPath.c_str());
  }
  if (chosen == 0) state.SkipWithError("the scripted CALENDAR1 call chose nothing");
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Calendar1Call)->Arg(0)->Arg(1);

// One CALENDAR call through a script of kScriptedKeys keys (Right and Left in
// turn, each handled and the window refreshed) and Enter: the cost of a key
// once a script is long.
constexpr int kScriptedKeys = 100000;

void BM_ScriptedKeys(benchmark::State& state) {
  std::string source;
  source.reserve(kScriptedKeys * 11);
  for (int i = 0; i < kScriptedKeys; ++i) source += i % 2 == 0 ? "key Right;" : "key Left;";
  source += "key Enter";
  CallCalendarEachIteration(state, veldrin_bench::ParseOrExit(source));
  state.SetLabel("100,000 keys");
  state.counters["keys"] = kScriptedKeys;
}
BENCHMARK(BM_ScriptedKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

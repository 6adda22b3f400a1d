// Soak: many consecutive CALENDAR and CALENDAR1 calls in one process through
// the script driver. Every call must give the same answer as the first, and
// memory must stay flat after the warm-up.
//   veldrin_soak [CALLS]   (CALLS of each procedure, default 10000)
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/library_session.h"
#include "runtime/services/handover.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELDRIN_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELDRIN_SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// statm counts in pages and its second field is the resident set: 2500 pages of 4096 bytes give
// 10000 KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts bytes allocated and not yet freed, so a leak can show here even while the resident size
// stands still.
size_t HeapInUse() { return mallinfo2().uordblks; }

// Growth allowed between the end of the warm-up and the end of the run.
constexpr long kResidentSlackKiB = 512;
// With the default 10000 calls, 9000 rounds follow the warm-up, so a leak of 8 bytes a round comes
// to 72000 bytes and passes this limit of 65536.
constexpr size_t kHeapSlackBytes = 64 * 1024;

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  // Text that is not a number parses as 0 and ends here too. The minimum of 10 makes warmUp at
  // least 1, so a full round runs before the first sample.
  if (calls < 10) {
    std::fprintf(stderr, "usage: %s [CALLS >= 10]\n", argv[0]);
    return 2;
  }
  const long warmUp = calls / 10;

  const auto& library = veldrin_bench::LoadLibraryOnce();
  const cwrun::Script calendarScript = veldrin_bench::ParseOrExit(veldrin_bench::kCalendarScript);
  const cwrun::Script regionalScript = veldrin_bench::ParseOrExit(veldrin_bench::kCalendar1Script);
  NullBuffer nullBuffer;
  std::ostream nowhere(&nullBuffer);

  int32_t firstCalendar = 0, firstRegional = 0;
  std::string firstHandOver;
  long residentAfterWarmUp = 0;
  size_t heapAfterWarmUp = 0;
  for (long i = 0; i < calls; ++i) {
    // Sampled before the round clears the handed-over text, so the state matches the one after the
    // loop, where the last round's text has not been cleared either.
    if (i == warmUp) {
      residentAfterWarmUp = ResidentKiB();
      heapAfterWarmUp = HeapInUse();
    }
    // Without this, a CALENDAR call that hands over nothing would be credited with the previous
    // round's text.
    cwrun::ClearHandedOverText();
    cwrun::ScriptDriver calendarDriver(calendarScript, nowhere);
    cwrun::SetDriver(calendarDriver.AsDriver());
    const int32_t chosen = veldrin_bench::CallCalendar(library);
    // Taken before CALENDAR1 runs, so the text belongs to the CALENDAR call alone; none at all
    // becomes an empty string.
    const std::string handOver = cwrun::LastHandedOverText().value_or("");

    cwrun::ScriptDriver regionalDriver(regionalScript, nowhere);
    cwrun::SetDriver(regionalDriver.AsDriver());
    const int32_t regionalChosen = library.calendar1(0);
    // Both drivers are destroyed at the end of this round, so neither may stay registered.
    cwrun::SetDriver(nullptr);

    if (i == 0) {
      firstCalendar = chosen;
      firstRegional = regionalChosen;
      firstHandOver = handOver;
      // The first answers must be real choices, or a run in which every call failed alike would
      // pass the comparison below.
      if (chosen == 0 || regionalChosen == 0 || handOver.empty()) {
        std::fprintf(stderr, "soak: the first calls chose nothing (CALENDAR %d, CALENDAR1 %d, handover \"%s\")\n",
                     chosen, regionalChosen, handOver.c_str());
        return 1;
      }
    } else if (chosen != firstCalendar || regionalChosen != firstRegional || handOver != firstHandOver) {
      std::fprintf(stderr, "soak: call %ld gave CALENDAR %d \"%s\", CALENDAR1 %d; the first gave %d \"%s\", %d\n",
                   i + 1, chosen, handOver.c_str(), regionalChosen, firstCalendar, firstHandOver.c_str(),
                   firstRegional);
      return 1;
    }
  }
  const long residentAtEnd = ResidentKiB();
  const size_t heapAtEnd = HeapInUse();
  const long residentGrowth = residentAtEnd - residentAfterWarmUp;
  // Converted before subtracting, so that a heap that shrank gives a negative growth instead of
  // wrapping round.
  const long heapGrowth = static_cast<long>(heapAtEnd) - static_cast<long>(heapAfterWarmUp);
  std::printf("soak: %ld CALENDAR and %ld CALENDAR1 calls; RSS %ld KiB after warm-up, %ld KiB at the end (%+ld KiB); "
              "heap in use %+ld bytes\n",
              calls, calls, residentAfterWarmUp, residentAtEnd, residentGrowth, heapGrowth);
#ifdef VELDRIN_SOAK_UNDER_ASAN
  // The sanitizer's quarantine and shadow memory make RSS meaningless here;
  // LeakSanitizer judges at exit instead.
  return 0;
#else
  // Either measure alone fails the run; shrinking or growth exactly at the limit passes.
  if (residentGrowth > kResidentSlackKiB || heapGrowth > static_cast<long>(kHeapSlackBytes)) {
    std::fprintf(stderr, "soak: memory grew after the warm-up\n");
    return 1;
  }
  return 0;
#endif
}

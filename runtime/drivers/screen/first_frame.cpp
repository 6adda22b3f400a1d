/*
 * Writes one timestamp line, at most once per process, to the stream given to SetFirstFrameReport
 * and to the descriptor named in the environment; either may be absent. The stream has to be set
 * before the first report, since later calls return at once.
 */
#include "runtime/drivers/screen/first_frame.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/drivers/screen/first_frame.h"

namespace cwrun {
namespace {

std::FILE* gReport = nullptr;
bool gReported = false;

void WriteLine(int fd, const std::string& line) {
  size_t written = 0;
  while (written < line.size()) {
    // A write may take only part of the line, so the next one goes on from there.
    const ssize_t n = write(fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

}  // namespace

void SetFirstFrameReport(std::FILE* out) { gReport = out; }

void ReportFirstFrame() {
  if (gReported) return;
  gReported = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::string line = "first_frame_ns=" + std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
  if (gReport) {
    std::fputs(line.c_str(), gReport);
    std::fflush(gReport);
  }
  const char* fdText = std::getenv("VELDRIN_FIRST_FRAME_FD");
  if (!fdText || !*fdText) return;
  int fd = -1;
  const char* end = fdText + std::char_traits<char>::length(fdText);
  // Only a whole decimal number of 0 or more is taken: "3x" or "-1" ends the report here.
  if (auto [at, error] = std::from_chars(fdText, end, fd); error != std::errc{} || at != end || fd < 0) return;
  WriteLine(fd, line);
  if (fd > 2) close(fd);  // the reader sees the end of the report; standard streams stay
}

}  // namespace cwrun

#pragma once
// The once-only report that the first frame is on the screen.
#include <cstdio>

namespace cwrun {

// Once the first frame is on the screen, one line with the wall-clock time in
// nanoseconds is written here; $VELDRIN_FIRST_FRAME_FD names a descriptor for
// the same line. Null: no report.
void SetFirstFrameReport(std::FILE* out);
void ReportFirstFrame();

}  // namespace cwrun

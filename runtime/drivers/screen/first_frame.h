#pragma once
// The once-only report that the first frame is on the screen.
namespace cwrun {

void ReportFirstFrame();

}  // namespace cwrun

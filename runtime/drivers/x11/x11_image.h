#pragma once
// The frame put into the window: through a shared-memory segment where the
// server can map one (MIT-SHM), else in plain PutImage requests.
#include <xcb/xcb.h>

#include <cstddef>

#include "runtime/drivers/x11/x11_display.h"
#include "runtime/render/render.h"

namespace cwrun {

struct SharedImage {
  int id = -1;            // the System V segment
  uint32_t segment = 0;   // the server's name for it
  void* memory = nullptr;
  size_t size = 0;
  xcb_void_cookie_t attach{};  // the server's answer, read when the segment is first used
  bool confirmed = false;
};

struct X11Image {
  xcb_gcontext_t gc = 0;
  SharedImage shared;
  bool sharedFailed = false;  // the server refused the segment: plain requests from now on
};

// Creates the drawing context and starts attaching a segment for frames of
// `bytes`, without waiting: done before the window is mapped, the server's
// answer has come by the time the first frame is put.
void PrepareImage(X11Display& display, X11Image& image, xcb_window_t window, size_t bytes);
// The segment's memory, attached on both sides and of at least `bytes`, for a
// frame drawn straight into it; null where frames go in plain requests.
uint32_t* SegmentMemory(X11Display& display, X11Image& image, size_t bytes);
// Puts the whole frame at the window's origin and waits until the server has
// taken it, so that the pixels may change again. `inSegment`: the frame was
// drawn into SegmentMemory, and `frame` holds only its size. False when the
// connection broke.
bool PutFrame(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame,
              bool inSegment = false);
// Gives the server's resources and the segment back.
void ReleaseImage(X11Display& display, X11Image& image);

}  // namespace cwrun

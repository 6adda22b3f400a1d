#include "runtime/drivers/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/drivers/x11/x11_await.h"

namespace cwrun {
namespace {

void DropSegment(X11Display& display, SharedImage& shared) {
  if (shared.segment != 0 && !X11Lost(display)) xcb_shm_detach(display.connection, shared.segment);
  if (shared.memory != nullptr) shmdt(shared.memory);
  shared = {};
}

// A segment of at least `size` bytes attached on both sides; false when the
// server cannot attach it.
bool SegmentFor(X11Display& display, SharedImage& shared, size_t size) {
  if (shared.memory != nullptr && shared.size >= size) return true;
  DropSegment(display, shared);
  const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const uint32_t segment = xcb_generate_id(display.connection);
  const xcb_void_cookie_t attach = xcb_shm_attach_checked(display.connection, segment, id, 1);
  // Once the round trip is answered, the attachment's outcome is in and the check does not wait.
  const bool answered = SyncX11(display);
  xcb_generic_error_t* error = answered ? xcb_request_check(display.connection, attach) : nullptr;
  // Once both sides hold it, it goes away with the last of them.
  shmctl(id, IPC_RMID, nullptr);
  if (!answered || error != nullptr) {
    std::free(error);
    shmdt(memory);
    return false;
  }
  shared = {id, segment, memory, size};
  return true;
}

bool PutShared(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame) {
  const size_t size = frame.pixels.size() * sizeof(uint32_t);
  if (!SegmentFor(display, image.shared, size)) return false;
  std::memcpy(image.shared.memory, frame.pixels.data(), size);
  const auto width = static_cast<uint16_t>(frame.width), height = static_cast<uint16_t>(frame.height);
  xcb_shm_put_image(display.connection, window, image.gc, width, height, 0, 0, width, height, 0, 0,
                    display.screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, image.shared.segment, 0);
  return true;
}

// In bands of rows that each fit one request.
void PutPlain(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame) {
  constexpr size_t kRequestHeader = 24;
  const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(display.connection)) * 4;
  const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
  const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, (maxBytes - kRequestHeader) / rowBytes));
  for (int y = 0; y < frame.height; y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, frame.height - y);
    xcb_put_image(display.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, image.gc, static_cast<uint16_t>(frame.width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, display.screen->root_depth,
                  static_cast<uint32_t>(rows * rowBytes),
                  reinterpret_cast<const uint8_t*>(frame.pixels.data() + static_cast<size_t>(y) * frame.width));
  }
}

}  // namespace

bool PutFrame(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame) {
  if (X11Lost(display)) return false;
  if (frame.width <= 0 || frame.height <= 0) return true;
  if (image.gc == 0) {
    image.gc = xcb_generate_id(display.connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(display.connection, image.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  }
  const bool shared = display.sharedMemory && !image.sharedFailed && PutShared(display, image, window, frame);
  if (!shared) {
    image.sharedFailed = true;
    PutPlain(display, image, window, frame);
  }
  // The answer comes after the server has read the image.
  return SyncX11(display);
}

void ReleaseImage(X11Display& display, X11Image& image) {
  DropSegment(display, image.shared);
  if (image.gc != 0 && !X11Lost(display)) xcb_free_gc(display.connection, image.gc);
  image.gc = 0;
}

}  // namespace cwrun

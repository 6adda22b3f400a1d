#include "runtime/drivers/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/drivers/x11/x11_await.h"

namespace cwrun {
namespace {

void DropSegment(X11Display& display, SharedImage& shared) {
  if (shared.memory != nullptr && !shared.confirmed) {
    xcb_discard_reply(display.connection, shared.attach.sequence);
    shmctl(shared.id, IPC_RMID, nullptr);
  }
  if (shared.segment != 0 && !X11Lost(display)) xcb_shm_detach(display.connection, shared.segment);
  if (shared.memory != nullptr) shmdt(shared.memory);
  shared = {};
}

// Asks the server to attach a new segment of `size` bytes; false when there is none to be had here.
bool BeginSegment(X11Display& display, SharedImage& shared, size_t size) {
  DropSegment(display, shared);
  const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const uint32_t segment = xcb_generate_id(display.connection);
  shared = {id, segment, memory, size, xcb_shm_attach_checked(display.connection, segment, id, 1), false};
  return true;
}

// A segment of at least `size` bytes attached on both sides; false when the
// server cannot attach it, or does not say within its answer limit. A frame
// drawn into a segment that the server refused is kept in `drawn`.
bool SegmentFor(X11Display& display, SharedImage& shared, size_t size, PixelBuffer* drawn = nullptr) {
  if ((shared.memory == nullptr || shared.size < size) && !BeginSegment(display, shared, size)) return false;
  if (shared.confirmed) return true;
  // No round trip when an answer after the attach request has come already;
  // else one, awaited no longer than any other.
  xcb_connection_t* c = display.connection;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  bool answered = xcb_poll_for_reply(c, shared.attach.sequence, &reply, &error) == 1;
  if (!answered && SyncX11(display)) answered = xcb_poll_for_reply(c, shared.attach.sequence, &reply, &error) == 1;
  std::free(reply);
  // Once both sides hold it, it goes away with the last of them.
  shmctl(shared.id, IPC_RMID, nullptr);
  shared.confirmed = true;
  if (!answered || error != nullptr) {
    std::free(error);
    const size_t count = drawn != nullptr ? static_cast<size_t>(drawn->width) * drawn->height : 0;
    if (count > 0 && shared.size >= count * sizeof(uint32_t)) {
      const auto* pixels = static_cast<const uint32_t*>(shared.memory);
      drawn->pixels.assign(pixels, pixels + count);
    }
    shared.segment = 0;  // the server holds nothing to detach
    DropSegment(display, shared);
    return false;
  }
  return true;
}

void CreateGc(X11Display& display, X11Image& image, xcb_window_t window) {
  if (image.gc != 0) return;
  image.gc = xcb_generate_id(display.connection);
  const uint32_t noExposures = 0;
  xcb_create_gc(display.connection, image.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

bool PutShared(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame, bool inSegment,
               PixelBuffer* drawn) {
  const size_t size = static_cast<size_t>(frame.width) * frame.height * sizeof(uint32_t);
  if (!SegmentFor(display, image.shared, size, inSegment ? drawn : nullptr)) return false;
  if (!inSegment) std::memcpy(image.shared.memory, frame.pixels.data(), size);
  const auto width = static_cast<uint16_t>(frame.width), height = static_cast<uint16_t>(frame.height);
  xcb_shm_put_image(display.connection, window, image.gc, width, height, 0, 0, width, height, 0, 0,
                    display.screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, image.shared.segment, 0);
  return true;
}

// In bands of rows that each fit one request.
void PutPlain(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame) {
  constexpr size_t kRequestHeader = 24;
  // The server gives its limit in 4-byte units. At 65535 units that is 262140 bytes; a row of 800
  // pixels takes 3200, so 81 rows fit and a 600-row frame goes out in 8 bands. The lower bound of
  // 1 keeps the loop moving.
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

void PrepareImage(X11Display& display, X11Image& image, xcb_window_t window, size_t bytes) {
  if (X11Lost(display)) return;
  CreateGc(display, image, window);
  if (display.sharedMemory && !image.sharedFailed && image.shared.memory == nullptr && bytes > 0 &&
      !BeginSegment(display, image.shared, bytes))
    image.sharedFailed = true;
}

uint32_t* SegmentMemory(X11Display& display, X11Image& image, size_t bytes) {
  if (X11Lost(display) || !display.sharedMemory || image.sharedFailed || bytes == 0) return nullptr;
  // Drawn into before the server's answer, which the put awaits.
  if ((image.shared.memory == nullptr || image.shared.size < bytes) && !BeginSegment(display, image.shared, bytes)) {
    image.sharedFailed = true;
    return nullptr;
  }
  return static_cast<uint32_t*>(image.shared.memory);
}

bool PutFrame(X11Display& display, X11Image& image, xcb_window_t window, const PixelBuffer& frame, bool inSegment) {
  if (X11Lost(display)) return false;
  if (frame.width <= 0 || frame.height <= 0) return true;
  if (!inSegment && frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) return true;
  CreateGc(display, image, window);
  // A frame drawn into a segment the server refuses is put from this copy.
  PixelBuffer drawn{frame.width, frame.height, {}};
  const bool shared =
      display.sharedMemory && !image.sharedFailed && PutShared(display, image, window, frame, inSegment, &drawn);
  if (!shared) {
    image.sharedFailed = true;
    const PixelBuffer& plain = inSegment ? drawn : frame;
    if (plain.pixels.size() == static_cast<size_t>(plain.width) * plain.height) PutPlain(display, image, window, plain);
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

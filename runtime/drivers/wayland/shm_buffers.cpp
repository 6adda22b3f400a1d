/*
 * Provides the shared-memory buffers that carry window frames to the compositor. Fill picks a
 * buffer through Free, copies the frame in with CopyPadded and marks it busy; the compositor's
 * release event clears the mark, and until then the pixels are left alone. Buffers are reused by
 * size and limited in number, so Fill can return null while the compositor holds them.
 */
#include "runtime/drivers/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "runtime/render/render.h"

namespace cwrun::wayland {
namespace {

// Double buffering needs two; a third covers a compositor slow to release.
constexpr size_t kMostBuffers = 3;

void Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {Released};

// Resets the struct in place: its address, which the listener holds, stays the same for the next
// Create.
void Destroy(ShmBuffer& buffer) {
  if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels) munmap(buffer.pixels, buffer.bytes);
  buffer = {};
}

bool Create(wl_shm* shm, ShmBuffer& buffer, int width, int height) {
  // 800 by 600 gives a stride of 3200 and 1920000 bytes.
  const int stride = width * 4;
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("veldrin-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  // A new memfd has length 0, and touching a mapping beyond the file's end raises a signal.
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return false;
  }
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  // The frame is opaque: the compositor need not blend it.
  buffer.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so both can
  // go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  buffer.pixels = static_cast<uint32_t*>(mapped);
  buffer.bytes = bytes;
  buffer.width = width;
  buffer.height = height;
  wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
  return true;
}

}  // namespace

// Crops a larger frame and extends a smaller one by its last column and row. With a 3 by 2 frame
// in a 5 by 4 target, columns 3 and 4 repeat pixel 2, and rows 2 and 3 repeat row 1.
void CopyPadded(const PixelBuffer& frame, uint32_t* target, int width, int height) {
  if (frame.width <= 0 || frame.height <= 0) {
    // An empty frame has no edge to repeat, so the target becomes opaque black.
    std::fill(target, target + static_cast<size_t>(width) * height, 0xFF000000u);
    return;
  }
  const int columns = std::min(width, frame.width);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = frame.pixels.data() + static_cast<size_t>(std::min(y, frame.height - 1)) * frame.width;
    uint32_t* to = target + static_cast<size_t>(y) * width;
    std::memcpy(to, from, static_cast<size_t>(columns) * 4);
    std::fill(to + columns, to + width, from[frame.width - 1]);
  }
}

ShmBuffers::~ShmBuffers() {
  for (auto& buffer : buffers_) Destroy(*buffer);
}

ShmBuffer* ShmBuffers::Free(int width, int height) {
  for (auto& buffer : buffers_)
    if (!buffer->busy && buffer->width == width && buffer->height == height) return buffer.get();
  // A free buffer of another size is made again at this size.
  for (auto& buffer : buffers_) {
    if (buffer->busy) continue;
    Destroy(*buffer);
    return Create(shm_, *buffer, width, height) ? buffer.get() : nullptr;
  }
  if (buffers_.size() >= kMostBuffers) return nullptr;
  // Allocated on its own because the listener keeps its address, which must not move when the
  // vector grows.
  auto made = std::make_unique<ShmBuffer>();
  if (!Create(shm_, *made, width, height)) return nullptr;
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

ShmBuffer* ShmBuffers::Fill(const PixelBuffer& frame, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  ShmBuffer* buffer = Free(width, height);
  if (!buffer) return nullptr;
  CopyPadded(frame, buffer->pixels, width, height);
  // Set before the buffer is handed out, so the next Fill passes it over. The mark goes with the
  // release event, so the caller has to attach and commit the buffer.
  buffer->busy = true;
  return buffer;
}

}  // namespace cwrun::wayland

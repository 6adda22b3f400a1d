#pragma once
// Shared-memory buffers the compositor reads the window's pixels from. A
// buffer the compositor still holds is not drawn into; another one is used.
#include <cstdint>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace cwrun {
struct PixelBuffer;
}

namespace cwrun::wayland {

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;  // attached and not yet released by the compositor
};

class ShmBuffers {
 public:
  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // A free buffer of `width` by `height` holding `frame` at its top-left
  // corner (the rest repeats the frame's last column and row); null when
  // shared memory cannot be had. The buffer counts as busy from now on.
  ShmBuffer* Fill(const PixelBuffer& frame, int width, int height);

 private:
  ShmBuffer* Free(int width, int height);
  wl_shm* shm_;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

// Copies `frame` into `width` by `height` pixels, padding as Fill does.
void CopyPadded(const PixelBuffer& frame, uint32_t* target, int width, int height);

}  // namespace cwrun::wayland

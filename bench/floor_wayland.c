/* The Wayland floor of the first-frame bench: the least a client can do to
 * show a dialog's frame. It prepares a buffer the size of CALWINDOW at scale 1
 * in shared memory, binds wl_compositor, wl_shm and xdg_wm_base, makes a
 * toplevel, acknowledges its first configure, attaches the buffer and commits,
 * and waits to be ended.
 *   floor-wayland */
#define _GNU_SOURCE
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client.h"

enum { kWidth = 226, kHeight = 167 };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* shell;
static struct wl_surface* surface;
static struct wl_buffer* buffer;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_compositor_interface.name) == 0)
    compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  else if (strcmp(interface, wl_shm_interface.name) == 0)
    shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
    shell = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}
static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}
static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

static void Ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener kShell = {Ping};

static void Configure(void* data, struct xdg_surface* xdgSurface, uint32_t serial) {
  (void)data;
  xdg_surface_ack_configure(xdgSurface, serial);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, kWidth, kHeight);
  wl_surface_commit(surface);
}
static const struct xdg_surface_listener kSurface = {Configure};

int main(void) {
  const size_t size = (size_t)kWidth * kHeight * 4;
  const int fd = memfd_create("floor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return 2;
  uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return 2;
  /* Not one colour, so that the screenshots see it drawn. */
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = 0xFF000000u | (uint32_t)(x * 255 / kWidth) << 16 | (uint32_t)(y * 255 / kHeight);

  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) return 2;
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, NULL);
  wl_display_roundtrip(display);
  if (!compositor || !shm || !shell) return 2;
  xdg_wm_base_add_listener(shell, &kShell, NULL);
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
  buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kWidth * 4, WL_SHM_FORMAT_XRGB8888);
  surface = wl_compositor_create_surface(compositor);
  struct xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(shell, surface);
  xdg_surface_add_listener(xdgSurface, &kSurface, NULL);
  struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_set_title(toplevel, "Calendar");
  wl_surface_commit(surface);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}

// A host program's main window on a Wayland compositor, for the tests of a
// dialog that belongs to it: shows a plain toplevel titled "Host window",
// exports it with xdg-foreign v2, prints the handle as one line, and stays
// until its standard input closes.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "xdg-foreign-unstable-v2-client.h"
#include "xdg-shell-client.h"

namespace {

// Puts up one white 400 by 300 window, passes its exported handle to the reader of standard
// output, then keeps serving the compositor. One Host, local to main, is shared by the listeners
// that record something: the registry callbacks fill it during the first roundtrip, and later
// callbacks set the fields that main's two dispatch loops wait for. The order matters: globals,
// bare commit, configure, buffer, export, handle.
struct Host {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_exporter_v2* exporter = nullptr;
  bool configured = false;
  std::string handle;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  Host& host = *static_cast<Host*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    host.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  if (std::strcmp(interface, wl_shm_interface.name) == 0)
    host.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    host.wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  if (std::strcmp(interface, zxdg_exporter_v2_interface.name) == 0)
    host.exporter = static_cast<zxdg_exporter_v2*>(wl_registry_bind(registry, name, &zxdg_exporter_v2_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase = {Ping};

// The acknowledgement has to precede the first commit with a buffer, and the flag ends main's
// first wait. Later configures are acknowledged too, but the buffer keeps its size.
void Configure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Host*>(data)->configured = true;
}
const xdg_surface_listener kXdgSurface = {Configure};

void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
// Empty braces leave null the events that newer protocol headers add to this struct; xdg_wm_base
// is bound at version 1, so the compositor sends none of them.
const xdg_toplevel_listener kToplevel = [] {
  xdg_toplevel_listener listener{};
  listener.configure = ToplevelConfigure;
  listener.close = ToplevelClose;
  return listener;
}();

// The string lasts only as long as the event, so it is copied; main's second wait ends once the
// copy is not empty.
void Handle(void* data, zxdg_exported_v2*, const char* handle) { static_cast<Host*>(data)->handle = handle; }
const zxdg_exported_v2_listener kExported = {Handle};

wl_buffer* WhiteBuffer(wl_shm* shm, int width, int height) {
  const int stride = width * 4, size = stride * height;
  const int fd = memfd_create("host-window", MFD_CLOEXEC);
  // A new memfd has length zero, and writing to mapped pages past its end raises SIGBUS, so it
  // gets its size before the mapping.
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  std::memset(pixels, 0xFF, size);
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
  // pool request was made, so both can go before the buffer is used.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "host_window_tool: no compositor\n");
    return 1;
  }
  Host host;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &host);
  wl_display_roundtrip(display);
  if (!host.compositor || !host.shm || !host.wmBase || !host.exporter) {
    std::fprintf(stderr, "host_window_tool: the compositor lacks a global it needs\n");
    wl_display_disconnect(display);
    return 1;
  }
  xdg_wm_base_add_listener(host.wmBase, &kWmBase, &host);
  wl_surface* surface = wl_compositor_create_surface(host.compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(host.wmBase, surface);
  xdg_surface_add_listener(xdgSurface, &kXdgSurface, &host);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &host);
  xdg_toplevel_set_title(toplevel, "Host window");
  // This commit carries no buffer: it asks for the first configure, and attaching a buffer before
  // that is a protocol error.
  wl_surface_commit(surface);
  while (!host.configured && wl_display_dispatch(display) >= 0) {
  }
  wl_buffer* buffer = WhiteBuffer(host.shm, 400, 300);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  zxdg_exported_v2* exported = zxdg_exporter_v2_export_toplevel(host.exporter, surface);
  zxdg_exported_v2_add_listener(exported, &kExported, &host);
  while (host.handle.empty() && wl_display_dispatch(display) >= 0) {
  }
  std::printf("%s\n", host.handle.c_str());
  std::fflush(stdout);
  // Serves the compositor until the test closes our standard input.
  for (;;) {
    // Sends what callbacks have queued, such as a pong, which would otherwise stay in the client's
    // buffer while poll sleeps without a timeout.
    wl_display_flush(display);
    pollfd ready[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) break;
    // A closed pipe arrives as POLLHUP, which poll reports without being asked; a byte of input
    // ends the loop as well.
    if (ready[1].revents != 0) break;
    if ((ready[0].revents & POLLIN) && wl_display_dispatch(display) < 0) break;
  }
  // Ends the export, then takes the window apart from the role inwards: xdg-shell wants the
  // toplevel gone before its xdg_surface, and xdg_wm_base destroyed after its surfaces.
  zxdg_exported_v2_destroy(exported);
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(xdgSurface);
  wl_surface_destroy(surface);
  if (buffer) wl_buffer_destroy(buffer);
  zxdg_exporter_v2_destroy(host.exporter);
  xdg_wm_base_destroy(host.wmBase);
  wl_shm_destroy(host.shm);
  wl_compositor_destroy(host.compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}

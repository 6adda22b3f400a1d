#pragma once
// The window on the compositor: a surface with the xdg-shell toplevel role,
// a fixed dialog size, its title and app id, and the decorations the
// compositor draws where it offers them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/drivers/wayland/shm_buffers.h"
#include "runtime/drivers/wayland/surface_scale.h"

struct wl_callback;
struct wl_output;
struct wl_seat;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace cwrun {
struct PixelBuffer;
}

namespace cwrun::wayland {

struct Connection;

class Toplevel {
 public:
  Toplevel(Connection& connection, const std::string& utf8Title);
  ~Toplevel();
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;

  void SetTitle(const std::string& utf8Title);
  wl_surface* Surface() const { return surface_; }
  // The compositor has configured the window: it may be drawn.
  bool Configured() const { return configured_; }
  // Shows the frame drawn at `drawingScale`; false when no buffer is free yet
  // (the compositor releases one soon) or shared memory ran out.
  bool Present(const PixelBuffer& frame, double drawingScale);
  // The frame handed over first has been drawn by the compositor.
  bool FirstFrameShown() const { return firstShown_; }
  // The scale the compositor shows the window at now.
  double Scale() const;
  // A viewport can size the window, so a frame may be drawn at a fractional scale.
  bool Viewported() const { return viewport_ != nullptr; }
  // Window pixels per logical pixel of the frame last shown.
  double PixelsPerLogical() const { return pixelsPerLogical_; }
  bool TakeCloseRequest();
  // Set when the scale or the outputs under the window change.
  bool TakeScaleChange();
  // True when the compositor draws the title bar; false when it left that to us.
  bool ServerDecorated() const { return serverDecorated_; }
  // Set when the compositor changed who draws the title bar: the window is shown anew.
  bool TakeDecorationChange();
  // Lets the user drag the window with the press of `serial`.
  void Move(wl_seat* seat, uint32_t serial);

  // For the listeners.
  void OnConfigure(uint32_t serial);
  void OnClose() { closeRequested_ = true; }
  void OnEnter(wl_output* output);
  void OnLeave(wl_output* output);
  void OnPreferredScale(uint32_t scale120);
  void OnDecorationMode(uint32_t mode);
  void OnFrameDone();
  void OutputsChanged() { scaleChanged_ = true; }

 private:
  Connection& connection_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  wl_callback* frameCallback_ = nullptr;
  ShmBuffers buffers_;
  std::vector<wl_output*> entered_;
  std::optional<int> preferred120_;
  SurfaceGeometry shown_;
  bool configured_ = false;
  bool presented_ = false;
  bool firstShown_ = false;
  bool closeRequested_ = false;
  bool scaleChanged_ = false;
  bool serverDecorated_ = false;
  bool decorationChanged_ = false;
  double pixelsPerLogical_ = 1.0;
};

}  // namespace cwrun::wayland

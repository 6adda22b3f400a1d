/*
 * Creates the window's surface and its xdg-shell objects, tracks what the compositor says about
 * them, and shows frames. The constructor ends in a commit without a buffer; the configure that
 * answers it sets Configured, and only then may Present attach pixels. Listener functions find the
 * object through their data pointer and mostly just record state or raise a flag, which the Take
 * methods hand out once. Scale is worked out afresh from that state on each call.
 */
#include "runtime/drivers/wayland/toplevel.h"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

#include "fractional-scale-v1-client.h"
#include "runtime/drivers/wayland/connection.h"
#include "runtime/drivers/wayland/title_fit.h"
#include "runtime/render/render.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace cwrun::wayland {
namespace {

constexpr const char* kAppId = "veldrin";

Toplevel& Of(void* data) { return *static_cast<Toplevel*>(data); }

void SurfaceEnter(void* data, wl_surface*, wl_output* output) { Of(data).OnEnter(output); }
void SurfaceLeave(void* data, wl_surface*, wl_output* output) { Of(data).OnLeave(output); }
const wl_surface_listener kSurfaceListener = {SurfaceEnter, SurfaceLeave};

void XdgConfigure(void* data, xdg_surface*, uint32_t serial) { Of(data).OnConfigure(serial); }
const xdg_surface_listener kXdgSurfaceListener = {XdgConfigure};

// The window keeps the dialog's size whatever size the compositor suggests.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void* data, xdg_toplevel*) { Of(data).OnClose(); }
// Later versions of the protocol add events, which the version bound never sends.
const xdg_toplevel_listener kToplevelListener = [] {
  // Value-initialised, so the handlers not set below are null.
  xdg_toplevel_listener listener{};
  listener.configure = ToplevelConfigure;
  listener.close = ToplevelClose;
  return listener;
}();

void DecorationConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) { Of(data).OnDecorationMode(mode); }
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {DecorationConfigure};

void PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) { Of(data).OnPreferredScale(scale); }
const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

void FrameDone(void* data, wl_callback*, uint32_t) { Of(data).OnFrameDone(); }
const wl_callback_listener kFrameListener = {FrameDone};

}  // namespace

// The listeners keep `this`, so the object must stay at one address. Each protocol object is made
// from one before it, and all requests here precede the first commit.
Toplevel::Toplevel(Connection& connection, const std::string& utf8Title)
    : connection_(connection), buffers_(connection.shm) {
  surface_ = wl_compositor_create_surface(connection.compositor);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(connection.wmBase, surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  SetTitle(utf8Title);
  if (connection.decorations) {
    decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(connection.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_add_listener(decoration_, &kDecorationListener, this);
    // This is only a wish; the mode the compositor settles on arrives in OnDecorationMode.
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  if (connection.viewporter) viewport_ = wp_viewporter_get_viewport(connection.viewporter, surface_);
  if (connection.fractionalScale) {
    fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(connection.fractionalScale, surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
  }
  // The first commit has no buffer: the compositor answers with a configure.
  wl_surface_commit(surface_);
}

// The protocol wants the decoration gone before its toplevel, the toplevel before the xdg_surface,
// and that before the wl_surface. The buffers, being a member, go after this body has run.
Toplevel::~Toplevel() {
  if (frameCallback_) wl_callback_destroy(frameCallback_);
  if (fractional_) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_) wp_viewport_destroy(viewport_);
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
}

void Toplevel::SetTitle(const std::string& utf8Title) {
  xdg_toplevel_set_title(toplevel_, TitleThatFits(utf8Title).c_str());
}

void Toplevel::OnConfigure(uint32_t serial) {
  // The acknowledgement must come before the commit that responds to the configure.
  xdg_surface_ack_configure(xdgSurface_, serial);
  configured_ = true;
  // A configure that follows the first asks for a commit of the window as it is.
  if (presented_) wl_surface_commit(surface_);
}

void Toplevel::OnEnter(wl_output* output) {
  // An output is listed once even if its enter event is repeated.
  if (std::find(entered_.begin(), entered_.end(), output) == entered_.end()) entered_.push_back(output);
  scaleChanged_ = true;
}

void Toplevel::OnLeave(wl_output* output) {
  entered_.erase(std::remove(entered_.begin(), entered_.end(), output), entered_.end());
  scaleChanged_ = true;
}

void Toplevel::OnPreferredScale(uint32_t scale120) {
  preferred120_ = static_cast<int>(scale120);
  scaleChanged_ = true;
}

void Toplevel::OnDecorationMode(uint32_t mode) {
  const bool serverDecorated = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
  // The flag is raised only by a real change and stays up until taken. As the starting value is
  // false, a first answer of server side counts as a change.
  if (serverDecorated != serverDecorated_) decorationChanged_ = true;
  serverDecorated_ = serverDecorated;
}

void Toplevel::OnFrameDone() {
  // A frame callback fires once. Clearing the pointer keeps the destructor from destroying it
  // again.
  if (frameCallback_) wl_callback_destroy(frameCallback_);
  frameCallback_ = nullptr;
  firstShown_ = true;
}

double Toplevel::Scale() const {
  SurfaceScaleInput input;
  input.preferred120 = preferred120_;
  input.largestOutput = LargestOutputScale(connection_);
  // Outputs the connection does not know are skipped; if none is left, the largest output's scale
  // serves.
  for (wl_output* output : entered_)
    if (const Output* known = FindOutput(connection_, output)) input.enteredOutputs.push_back(known->scale);
  return SurfaceScale(input);
}

void Toplevel::Move(wl_seat* seat, uint32_t serial) { xdg_toplevel_move(toplevel_, seat, serial); }

// Reading clears the flag, so several events between two calls are reported as one.
bool Toplevel::TakeCloseRequest() { return std::exchange(closeRequested_, false); }
bool Toplevel::TakeScaleChange() { return std::exchange(scaleChanged_, false); }
bool Toplevel::TakeDecorationChange() { return std::exchange(decorationChanged_, false); }

// Call only once Configured is true: attaching a buffer earlier is a protocol error, and nothing
// here checks for it.
bool Toplevel::Present(const PixelBuffer& frame, double drawingScale) {
  const SurfaceGeometry geometry =
      GeometryFor(frame.width, frame.height, drawingScale, viewport_ != nullptr);
  ShmBuffer* buffer = buffers_.Fill(frame, geometry.bufferWidth, geometry.bufferHeight);
  // No request has been sent yet, so after a failure the window stays as it was and the call can
  // be repeated.
  if (buffer == nullptr) return false;
  // `shown_` starts at 0 by 0 and a geometry is at least 1 by 1, so the first frame always sets
  // the limits.
  if (geometry.width != shown_.width || geometry.height != shown_.height) {
    // A dialog-sized window: the compositor neither tiles nor maximises it.
    xdg_toplevel_set_min_size(toplevel_, geometry.width, geometry.height);
    xdg_toplevel_set_max_size(toplevel_, geometry.width, geometry.height);
  }
  // The destination persists between commits. A frame that needs none must unset it with -1, -1,
  // or it would be stretched to the earlier size.
  if (viewport_) {
    if (geometry.viewport)
      wp_viewport_set_destination(viewport_, geometry.width, geometry.height);
    else
      wp_viewport_set_destination(viewport_, -1, -1);
  }
  // A request newer than the bound version is a protocol error, hence the checks here and for the
  // damage.
  if (connection_.compositorVersion >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(surface_, geometry.bufferScale);
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  // The newer request counts in buffer pixels, the older one in logical pixels.
  if (connection_.compositorVersion >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
    wl_surface_damage_buffer(surface_, 0, 0, geometry.bufferWidth, geometry.bufferHeight);
  else
    wl_surface_damage(surface_, 0, 0, geometry.width, geometry.height);
  // Only the first frame asks for a callback, for FirstFrameShown. It must be requested before the
  // commit it belongs to.
  if (!presented_) {
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &kFrameListener, this);
  }
  // Size limits, viewport, buffer scale and pixels are pending until this commit and take effect
  // together.
  wl_surface_commit(surface_);
  presented_ = true;
  shown_ = geometry;
  // A frame 301 wide at scale 2 gives 302 / 151 = 2 when padded, but 301 / 151, about 1.99,
  // through a viewport.
  pixelsPerLogical_ = static_cast<double>(geometry.bufferWidth) / geometry.width;
  return true;
}

}  // namespace cwrun::wayland

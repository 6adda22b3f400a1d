/*
 * Opens the Wayland connection, binds the globals the screen uses and keeps the list of outputs
 * current. Connect adds the registry listener and awaits two round trips, during which Global
 * binds objects and the output and seat handlers record what these report. The listeners hold a
 * raw pointer to the Connection, so it must stay at one address until Disconnect. Once the display
 * is open, a failure also goes through Disconnect, which frees the proxies before the display.
 */
#include "runtime/drivers/wayland/connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client.h"
#include "runtime/drivers/screen/window_system_choice.h"
#include "runtime/drivers/wayland/event_read.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-foreign-unstable-v2-client.h"
#include "xdg-shell-client.h"

namespace cwrun::wayland {
namespace {

// A compositor may treat a client that leaves pings unanswered as hung; the serial must go back
// unchanged.
void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {Ping};

// The empty handlers are needed: libwayland aborts when an event arrives whose listener slot is
// null.
void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
void OutputMode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // An output may report several modes; only the one flagged as current gives its size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  if (Output* known = FindOutput(*static_cast<Connection*>(data), output)) {
    known->width = width;
    known->height = height;
  }
}
// The mode and scale handlers only update the Output. The callback waits for this event, which
// closes a group of changes, so the listener sees them together.
void OutputDone(void* data, wl_output*) {
  auto* connection = static_cast<Connection*>(data);
  if (connection->outputsChanged) connection->outputsChanged(connection->listener);
}
void OutputScale(void* data, wl_output* output, int32_t scale) {
  // A scale of 0 or less is stored as 1, so the recorded scale is at least 1.
  if (Output* known = FindOutput(*static_cast<Connection*>(data), output)) known->scale = std::max(1, scale);
}
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode,  OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

void SeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  auto* connection = static_cast<Connection*>(data);
  // Stored as well as reported, since the seat can speak during Connect, when no seatChanged is
  // set yet.
  connection->seatCapabilities = capabilities;
  if (connection->seatChanged) connection->seatChanged(connection->listener, capabilities);
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

// Binds at the lower of the two versions: 6 offered and 4 wanted gives 4, 3 offered gives 3.
// Asking for more than is offered is a protocol error, which ends the connection.
template <class Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered, uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& c = *static_cast<Connection*>(data);
  const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
  if (is(wl_compositor_interface)) {
    // Repeats the limit given to Bind on the next line, so that the stored version is the one in
    // force; the two numbers must change together.
    c.compositorVersion = std::min(version, 4u);
    c.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface)) {
    c.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(xdg_wm_base_interface)) {
    c.wmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(c.wmBase, &kWmBaseListener, &c);
  } else if (is(wl_seat_interface) && c.seat == nullptr) {
    // Only the first seat gets here, because c.seat is set from then on and further seats fail the
    // test above.
    c.seatVersion = std::min(version, 5u);
    c.seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(c.seat, &kSeatListener, &c);
  } else if (is(wl_output_interface)) {
    // Each Output has its own allocation, so a pointer from FindOutput stays good when the vector
    // grows; only the removal of that output ends it.
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &kOutputListener, &c);
    c.outputs.push_back(std::move(output));
  } else if (is(zxdg_decoration_manager_v1_interface)) {
    c.decorations = Bind<zxdg_decoration_manager_v1>(registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(wp_viewporter_interface)) {
    c.viewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (is(wp_fractional_scale_manager_v1_interface)) {
    c.fractionalScale =
        Bind<wp_fractional_scale_manager_v1>(registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (is(zxdg_importer_v2_interface)) {
    c.importer = Bind<zxdg_importer_v2>(registry, name, zxdg_importer_v2_interface, version, 1);
  }
}

void GlobalRemove(void* data, wl_registry*, uint32_t name) {
  auto& outputs = static_cast<Connection*>(data)->outputs;
  for (auto at = outputs.begin(); at != outputs.end(); ++at) {
    // The registry's number is all the removal event carries. Numbers of other globals match no
    // output and are ignored.
    if ((*at)->name != name) continue;
    // Output does not destroy its proxy itself, so this must come before the erase.
    wl_output_destroy((*at)->output);
    outputs.erase(at);
    // The erase has invalidated the iterator, so the loop must not go on.
    return;
  }
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// Gives the first absent global of the three that Connect insists on, or an empty string when all
// are bound. The other globals may stay null.
std::string Missing(const Connection& c) {
  if (!c.compositor) return "wl_compositor";
  if (!c.shm) return "wl_shm";
  if (!c.wmBase) return "xdg_wm_base";
  return "";
}

}  // namespace

std::string RoundTripFailure(RoundTrip outcome, const std::string& name) {
  const std::string compositor = "the Wayland compositor at " + name;
  switch (outcome) {
    case RoundTrip::Silent:
      return compositor + " " + DidNotAnswer();
    case RoundTrip::Cancelled:
      return "the connection to " + compositor + " was cancelled";
    case RoundTrip::Done:
    case RoundTrip::Closed:
      break;
  }
  return compositor + " closed the connection";
}

// Unset and empty both give wayland-0, so the result is never empty and Connect may call front()
// on it.
std::string DisplayNameFromEnvironment() {
  const char* named = std::getenv("WAYLAND_DISPLAY");
  return named != nullptr && *named != '\0' ? named : "wayland-0";
}

std::unique_ptr<Connection> Connect(std::string* reason) {
  auto connection = std::make_unique<Connection>();
  connection->displayName = DisplayNameFromEnvironment();
  // libwayland finds a relative name in XDG_RUNTIME_DIR, and says so on
  // standard error when that is unset or relative.
  const std::string runtimeDirFault = RuntimeDirFault(std::getenv("XDG_RUNTIME_DIR"));
  // An absolute socket path needs no runtime directory, so a fault there counts only for a
  // relative name.
  if (connection->displayName.front() != '/' && !runtimeDirFault.empty()) {
    if (reason) *reason = "no Wayland compositor at " + connection->displayName + " (" + runtimeDirFault + ")";
    return nullptr;
  }
  // By name: an empty WAYLAND_DISPLAY means wayland-0 here, as for the choice.
  connection->display = wl_display_connect(connection->displayName.c_str());
  if (connection->display == nullptr) {
    if (reason) *reason = "no Wayland compositor at " + connection->displayName;
    return nullptr;
  }
  connection->registry = wl_display_get_registry(connection->display);
  wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
  // The globals, then what the outputs and the seat say of themselves.
  RoundTrip answered = AwaitRoundTrip(connection->display);
  // One round trip is not enough: Global sends its bind requests while the first is being
  // dispatched, so the new objects' own events are only sure to have come after a second.
  if (answered == RoundTrip::Done) answered = AwaitRoundTrip(connection->display);
  if (answered != RoundTrip::Done) {
    if (reason) *reason = RoundTripFailure(answered, connection->displayName);
    // Connection has no destructor that closes the display, so dropping the pointer alone would
    // leak the socket and the proxies.
    Disconnect(connection);
    return nullptr;
  }
  if (const std::string missing = Missing(*connection); !missing.empty()) {
    if (reason) *reason = "the Wayland compositor at " + connection->displayName + " offers no " + missing;
    Disconnect(connection);
    return nullptr;
  }
  return connection;
}

// Resets the caller's pointer, so a second call does nothing. The display must be set, which holds
// for whatever Connect returns.
void Disconnect(std::unique_ptr<Connection>& connection) {
  if (!connection) return;
  // Proxies live on the client's side, so this is safe after the compositor is gone.
  for (auto& output : connection->outputs) wl_output_destroy(output->output);
  if (connection->seat) wl_seat_destroy(connection->seat);
  if (connection->fractionalScale) wp_fractional_scale_manager_v1_destroy(connection->fractionalScale);
  if (connection->importer) zxdg_importer_v2_destroy(connection->importer);
  if (connection->viewporter) wp_viewporter_destroy(connection->viewporter);
  if (connection->decorations) zxdg_decoration_manager_v1_destroy(connection->decorations);
  if (connection->wmBase) xdg_wm_base_destroy(connection->wmBase);
  if (connection->shm) wl_shm_destroy(connection->shm);
  if (connection->compositor) wl_compositor_destroy(connection->compositor);
  if (connection->registry) wl_registry_destroy(connection->registry);
  // Comes last, because the proxies destroyed above belong to this display.
  wl_display_disconnect(connection->display);
  connection.reset();
}

// With scales 1, 2, 2 the strict comparison keeps the second output. The connection owns the
// result, which dangles once that output is removed.
const Output* SharpestOutput(const Connection& connection) {
  const Output* sharpest = nullptr;
  for (const auto& output : connection.outputs)
    if (sharpest == nullptr || output->scale > sharpest->scale) sharpest = output.get();
  return sharpest;
}

int LargestOutputScale(const Connection& connection) {
  const Output* sharpest = SharpestOutput(connection);
  return sharpest != nullptr ? std::max(1, sharpest->scale) : 1;
}

// Null when the proxy is not in the list; the event handlers test for that before they write.
Output* FindOutput(Connection& connection, const wl_output* output) {
  for (auto& known : connection.outputs)
    if (known->output == output) return known.get();
  return nullptr;
}

}  // namespace cwrun::wayland

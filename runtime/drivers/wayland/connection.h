#pragma once
// The connection to the compositor and the globals the screen uses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/drivers/wayland/event_read.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zxdg_importer_v2;

namespace cwrun::wayland {

struct Output {
  wl_output* output = nullptr;
  uint32_t name = 0;  // the registry's
  int scale = 1;      // as the compositor last said
  int width = 0, height = 0;  // its current mode, in its own pixels; 0: not said
};

struct Connection {
  wl_display* display = nullptr;
  std::string displayName;  // for messages: "wayland-1", or the socket's path
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  uint32_t seatVersion = 0;
  uint32_t compositorVersion = 0;
  zxdg_decoration_manager_v1* decorations = nullptr;  // absent: no server-side decorations
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  zxdg_importer_v2* importer = nullptr;  // absent: no window of another client can be a parent
  std::vector<std::unique_ptr<Output>> outputs;
  uint32_t seatCapabilities = 0;  // as the seat last said
  // Called, once set, when the outputs' scales change and when the seat's capabilities do.
  void (*outputsChanged)(void* listener) = nullptr;
  void (*seatChanged)(void* listener, uint32_t capabilities) = nullptr;
  void* listener = nullptr;
};

// Connects to the compositor the environment names and binds what the screen
// needs; null with the reason ("no Wayland compositor at wayland-47") when it
// cannot, or when the compositor lacks what a window needs.
std::unique_ptr<Connection> Connect(std::string* reason);
void Disconnect(std::unique_ptr<Connection>& connection);

// Why a round trip to the compositor at `name` did not end as Done, as the messages say it.
std::string RoundTripFailure(RoundTrip outcome, const std::string& name);

// The display's name as the messages give it.
std::string DisplayNameFromEnvironment();
// The largest whole scale among the outputs; 1 without outputs.
int LargestOutputScale(const Connection& connection);
// The output of that scale (the first of them), null without outputs.
const Output* SharpestOutput(const Connection& connection);
Output* FindOutput(Connection& connection, const wl_output* output);

}  // namespace cwrun::wayland

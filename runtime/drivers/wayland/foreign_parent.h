#pragma once
// A window of another client as the dialog's parent, by the handle that
// client exported (xdg-foreign v2): the compositor keeps the dialog above it.
#include <memory>

#include "runtime/base/result.h"
#include "runtime/drivers/screen/parent_window.h"

struct wl_surface;
struct zxdg_imported_v2;

namespace cwrun::wayland {

struct Connection;

class ForeignParent {
 public:
  ~ForeignParent();
  ForeignParent(const ForeignParent&) = delete;
  ForeignParent& operator=(const ForeignParent&) = delete;

  // Imports the handle and makes it the parent of `surface`'s toplevel; an
  // error when the compositor cannot import or knows no such handle.
  static Result<std::unique_ptr<ForeignParent>> Tie(Connection& connection, wl_surface* surface,
                                                   const ParentWindow& parent);
  // The parent went away, or its handle was never valid.
  bool Gone() const { return gone_; }
  void OnDestroyed() { gone_ = true; }

 private:
  ForeignParent() = default;
  zxdg_imported_v2* imported_ = nullptr;
  bool gone_ = false;
};

}  // namespace cwrun::wayland

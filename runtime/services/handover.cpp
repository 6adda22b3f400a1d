#include "runtime/services/handover.h"

#include <mutex>
#include <utility>

namespace cwrun {
namespace {

struct HandOverState {
  std::mutex lock;
  std::optional<std::string> lastText;
  std::function<void(std::string_view)> callback;
};

HandOverState& State() {
  static HandOverState state;
  return state;
}

}  // namespace

// The callback runs outside the lock so that it may read the text back or
// replace itself.
void HandOverText(std::string_view text) {
  std::function<void(std::string_view)> callback;
  {
    std::lock_guard guard(State().lock);
    State().lastText = std::string(text);
    callback = State().callback;
  }
  if (callback) callback(text);
}

std::optional<std::string> LastHandedOverText() {
  std::lock_guard guard(State().lock);
  return State().lastText;
}

void ClearHandedOverText() {
  std::lock_guard guard(State().lock);
  State().lastText.reset();
}

void SetHandOverCallback(std::function<void(std::string_view)> callback) {
  std::lock_guard guard(State().lock);
  State().callback = std::move(callback);
}

}  // namespace cwrun

#include "host/screen.h"

namespace veldrin_host {

cwrun::Result<cwrun::Driver*> OpenScreen() {
  return cwrun::Failure("no screen is available yet; use --events SCRIPT");
}

}  // namespace veldrin_host

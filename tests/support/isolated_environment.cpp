// Linked into every test program: whatever the caller's shell holds, a test
// sees no display, no session bus and no screen reader of theirs, and writes
// its caches and settings under the build tree instead of their HOME. A test
// that wants a screen starts its own server and names it itself.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kCallersOnly[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
    "AT_SPI_BUS_ADDRESS", "GTK_MODULES", "VELDRIN_WINDOW_SYSTEM", "VELDRIN_EVENTS", "VELDRIN_LIBRARY",
    "VELDRIN_ACCESSIBILITY", "VELDRIN_INI", "VELDRIN_TODAY", "VELDRIN_PARENT", "VELDRIN_NAMES",
    "GDK_SCALE", "QT_SCALE_FACTOR", "FONTCONFIG_FILE", "XDG_SESSION_TYPE"};

void SetUnder(const std::filesystem::path& home, const char* name, const char* folder) {
  const std::filesystem::path path = home / folder;
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  setenv(name, path.c_str(), 1);
}

struct IsolatedEnvironment {
  IsolatedEnvironment() {
    for (const char* name : kCallersOnly) unsetenv(name);
    // Tests that need a default initialisation file of their own set it.
    setenv("VELDRIN_INI", "/nonexistent/veldrin-test.ini", 1);
    const std::filesystem::path home = std::filesystem::path(VELDRIN_BINARY_DIR) / "test-home";
    SetUnder(home, "HOME", ".");
    SetUnder(home, "XDG_CONFIG_HOME", ".config");
    SetUnder(home, "XDG_CACHE_HOME", ".cache");
    SetUnder(home, "XDG_DATA_HOME", ".local/share");
    std::error_code ignored;
    std::filesystem::create_directories(home / "runtime", ignored);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all, ignored);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  }
};

const IsolatedEnvironment kIsolatedEnvironment;

}  // namespace

/*
 * Decides whether accessibility is wanted, first from an environment variable and then from the
 * session bus. AccessibilityQuestion does the quick part on the caller's thread and hands back
 * either a final answer or a function that asks the bus. That function opens libdbus, makes a
 * connection of its own, registers on the bus and reads up to two properties. A failure at any of
 * these steps counts as "no". Nothing is shared between calls, so the bus part can run on another
 * thread.
 */
#include "runtime/accessibility/accessibility_switch.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

// Holds for one property read, so two unanswered reads take up to 500 ms. Connecting and
// registering are not given this limit.
constexpr int kBusTimeoutMs = 250;

// The few libdbus calls the question needs, looked up in a library that is
// opened only when there is a bus to ask; the runtime does not link it.
struct DbusCalls {
  // decltype takes the exact signature from the header without using the function, so no link to
  // libdbus arises.
  decltype(&dbus_error_init) errorInit = nullptr;
  decltype(&dbus_error_free) errorFree = nullptr;
  decltype(&dbus_connection_open_private) openPrivate = nullptr;
  decltype(&dbus_bus_register) busRegister = nullptr;
  decltype(&dbus_connection_close) close = nullptr;
  decltype(&dbus_connection_unref) connectionUnref = nullptr;
  decltype(&dbus_message_new_method_call) newMethodCall = nullptr;
  decltype(&dbus_message_append_args) appendArgs = nullptr;
  decltype(&dbus_message_set_auto_start) setAutoStart = nullptr;
  decltype(&dbus_connection_send_with_reply_and_block) sendAndWait = nullptr;
  decltype(&dbus_message_unref) messageUnref = nullptr;
  decltype(&dbus_message_iter_init) iterInit = nullptr;
  decltype(&dbus_message_iter_get_arg_type) iterArgType = nullptr;
  decltype(&dbus_message_iter_recurse) iterRecurse = nullptr;
  decltype(&dbus_message_iter_get_basic) iterGetBasic = nullptr;
};

// All or nothing: the chain stops at the first symbol not found and leaves the later pointers
// null, so the calls may be used only after true.
bool LoadDbus(DbusCalls& calls) {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  // Kept open: libdbus does not expect to be unloaded.
  return ResolveSymbol(library, "dbus_error_init", calls.errorInit) && ResolveSymbol(library, "dbus_error_free", calls.errorFree) &&
         ResolveSymbol(library, "dbus_connection_open_private", calls.openPrivate) &&
         ResolveSymbol(library, "dbus_bus_register", calls.busRegister) &&
         ResolveSymbol(library, "dbus_connection_close", calls.close) &&
         ResolveSymbol(library, "dbus_connection_unref", calls.connectionUnref) &&
         ResolveSymbol(library, "dbus_message_new_method_call", calls.newMethodCall) &&
         ResolveSymbol(library, "dbus_message_append_args", calls.appendArgs) &&
         ResolveSymbol(library, "dbus_message_set_auto_start", calls.setAutoStart) &&
         ResolveSymbol(library, "dbus_connection_send_with_reply_and_block", calls.sendAndWait) &&
         ResolveSymbol(library, "dbus_message_unref", calls.messageUnref) &&
         ResolveSymbol(library, "dbus_message_iter_init", calls.iterInit) &&
         ResolveSymbol(library, "dbus_message_iter_get_arg_type", calls.iterArgType) &&
         ResolveSymbol(library, "dbus_message_iter_recurse", calls.iterRecurse) &&
         ResolveSymbol(library, "dbus_message_iter_get_basic", calls.iterGetBasic);
}

// One boolean property of org.a11y.Status. The accessibility bus is not
// started for the question: if it is not running, nobody is listening.
bool ReadStatus(const DbusCalls& calls, DBusConnection* connection, const char* property, int timeoutMs) {
  DBusMessage* call = calls.newMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
  if (call == nullptr) return false;
  const char* interface = "org.a11y.Status";
  // libdbus wants the address of each value, so a string is passed as a pointer to its char
  // pointer; DBUS_TYPE_INVALID ends the list.
  calls.appendArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
  calls.setAutoStart(call, FALSE);
  DBusError error;
  calls.errorInit(&error);
  DBusMessage* reply = calls.sendAndWait(connection, call, timeoutMs, &error);
  calls.messageUnref(call);
  // Freeing an error that was never set does nothing, so this needs no test. The reason is
  // dropped: a timeout, a refusal and an absent service all show as a null reply.
  calls.errorFree(&error);
  if (reply == nullptr) return false;
  bool on = false;
  DBusMessageIter iter, variant;
  // Properties.Get wraps its result in a variant, which has to be entered before the boolean can
  // be read. A reply of another shape leaves the answer false.
  if (calls.iterInit(reply, &iter) && calls.iterArgType(&iter) == DBUS_TYPE_VARIANT) {
    calls.iterRecurse(&iter, &variant);
    if (calls.iterArgType(&variant) == DBUS_TYPE_BOOLEAN) {
      // D-Bus booleans are wider than a C++ bool, so the value is read into a dbus_bool_t first.
      dbus_bool_t value = FALSE;
      calls.iterGetBasic(&variant, &value);
      on = value != FALSE;
    }
  }
  calls.messageUnref(reply);
  return on;
}

}  // namespace

AccessibilityChoice ReadAccessibilitySwitch(const char* value) {
  if (value != nullptr && std::strcmp(value, "1") == 0) return AccessibilityChoice::Forced;
  if (value != nullptr && std::strcmp(value, "0") == 0) return AccessibilityChoice::Forbidden;
  return AccessibilityChoice::AskBus;
}

bool SessionBusSaysAccessible(std::string_view address, int timeoutMs) {
  // The command names "disabled:" when it found no bus at all.
  if (address.empty() || address.starts_with("disabled:")) return false;
  DbusCalls calls;
  if (!LoadDbus(calls)) return false;
  // A string_view need not end in a null, which libdbus requires.
  const std::string text(address);
  DBusError error;
  calls.errorInit(&error);
  // A private connection, as a shared one must not be closed by its user.
  DBusConnection* connection = calls.openPrivate(text.c_str(), &error);
  calls.errorFree(&error);
  if (connection == nullptr) return false;
  calls.errorInit(&error);
  bool on = false;
  // A bus accepts no other message before the registration. ScreenReaderEnabled is read only when
  // IsEnabled did not give true.
  if (calls.busRegister(connection, &error))
    on = ReadStatus(calls, connection, "IsEnabled", timeoutMs) ||
         ReadStatus(calls, connection, "ScreenReaderEnabled", timeoutMs);
  calls.errorFree(&error);
  // libdbus wants a private connection closed before its last reference is dropped.
  calls.close(connection);
  calls.connectionUnref(connection);
  return on;
}

AccessibilityAsk AccessibilityQuestion() {
  switch (ReadAccessibilitySwitch(std::getenv(kAccessibilityVariable))) {
    case AccessibilityChoice::Forced:
      return {true, {}};
    case AccessibilityChoice::Forbidden:
      return {false, {}};
    case AccessibilityChoice::AskBus:
      break;
  }
  std::string address;
  // A variable that is set but empty still counts as named: the socket is not looked for, and the
  // empty address gives "no" below.
  if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    address = named;
  } else if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR"); runtimeDir && *runtimeDir) {
    // Where libdbus itself would look when no address is named.
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat found{};
    // With XDG_RUNTIME_DIR=/run/user/1000 the address becomes unix:path=/run/user/1000/bus, but
    // only if a socket is there; otherwise it stays empty.
    if (stat(socket.c_str(), &found) == 0 && S_ISSOCK(found.st_mode)) address = "unix:path=" + socket;
  }
  // The command names "disabled:" when it found no bus at all.
  if (address.empty() || address.starts_with("disabled:")) return {false, {}};
  // The address is captured by value, as the function may run after this one has returned.
  return {false, [address] { return SessionBusSaysAccessible(address, kBusTimeoutMs); }};
}

// Asks on the calling thread and waits for the bus there.
bool AccessibilityWanted() {
  const AccessibilityAsk ask = AccessibilityQuestion();
  return ask.bus ? ask.bus() : ask.answer;
}

}  // namespace cwrun

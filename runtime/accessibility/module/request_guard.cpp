/*
 * Puts a filter on the accessibility bus connection that answers some method calls before the
 * bridge's own handlers see them. Guard passes a call through the checks in turn: interfaces the
 * object lacks, then table, text and action requests. The first check to answer ends the handling,
 * and a call that none answers goes on to the bridge. A check therefore returns true only after
 * replying itself; otherwise the caller would be left waiting or be answered twice. Paths are
 * resolved to objects through the registry's tracked windows.
 */
#include "runtime/accessibility/module/request_guard.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/accessibility/module/accessible_registry.h"

namespace cwrun {
namespace {

constexpr std::string_view kObjectPathPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr std::string_view kInterfacePrefix = "org.a11y.atspi.";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
// The bridge keeps each object's number on its path under this key.
constexpr const char* kBridgeIdKey = "spi-dbus-id";

bool Is(const char* text, const char* expected) { return text != nullptr && std::strcmp(text, expected) == 0; }

// An object without the key reads as number 0, so an id of 0 would match objects the bridge has
// not numbered. ObjectAtPath turns away ids below 1 for that reason.
bool HasBridgeId(AtkObject* object, int id) {
  return object != nullptr && GPOINTER_TO_INT(g_object_get_data(G_OBJECT(object), kBridgeIdKey)) == id;
}

// Searches only objects that already exist and creates none. Null means the path is not known
// here, and the checks then leave the call to the bridge.
AtkObject* ObjectAtPath(const char* path) {
  if (Is(path, kRootPath)) return ApplicationObject();
  if (path == nullptr || !std::string_view(path).starts_with(kObjectPathPrefix)) return nullptr;
  const char* digits = path + kObjectPathPrefix.size();
  char* end = nullptr;
  const long id = std::strtol(digits, &end, 10);
  // The whole rest of the path must be one number: "12" passes, while "12/x" stops at the slash
  // and an empty rest has no digits. The upper bound keeps the casts to int below from changing
  // the number.
  if (end == digits || *end != '\0' || id <= 0 || id > G_MAXINT) return nullptr;
  for (TrackedWindow& tracked : TrackedWindows()) {
    if (HasBridgeId(tracked.object, static_cast<int>(id))) return tracked.object;
    for (auto& [key, object] : tracked.parts)
      if (HasBridgeId(object, static_cast<int>(id))) return object;
    for (AtkObject* cell : tracked.cells)
      if (HasBridgeId(cell, static_cast<int>(id))) return cell;
    for (AtkObject* header : tracked.headers)
      if (HasBridgeId(header, static_cast<int>(id))) return header;
  }
  return nullptr;
}

// Takes pairs of a D-Bus type and a pointer to the value, closed by DBUS_TYPE_INVALID. A string is
// therefore passed as the address of a char pointer, and a boolean must be a dbus_bool_t, not a
// bool.
void Reply(DBusConnection* bus, DBusMessage* call, int firstType, ...) {
  DBusMessage* reply = dbus_message_new_method_return(call);
  if (reply == nullptr) return;
  va_list values;
  va_start(values, firstType);
  dbus_message_append_args_valist(reply, firstType, values);
  va_end(values);
  // Sending queues the message with a reference of its own, so the one held here is dropped right
  // after.
  dbus_connection_send(bus, reply, nullptr);
  dbus_message_unref(reply);
}

// An object reference travels as a struct of bus name and object path. It is built with iterators
// because the argument list that Reply uses cannot hold a struct.
void ReplyNullObject(DBusConnection* bus, DBusMessage* call) {
  DBusMessage* reply = dbus_message_new_method_return(call);
  if (reply == nullptr) return;
  const char* name = dbus_bus_get_unique_name(bus);
  const char* path = kNullPath;
  DBusMessageIter iter, reference;
  dbus_message_iter_init_append(reply, &iter);
  dbus_message_iter_open_container(&iter, DBUS_TYPE_STRUCT, nullptr, &reference);
  dbus_message_iter_append_basic(&reference, DBUS_TYPE_STRING, &name);
  dbus_message_iter_append_basic(&reference, DBUS_TYPE_OBJECT_PATH, &path);
  dbus_message_iter_close_container(&iter, &reference);
  dbus_connection_send(bus, reply, nullptr);
  dbus_message_unref(reply);
}

void ReplyError(DBusConnection* bus, DBusMessage* call, const char* name, const std::string& text) {
  DBusMessage* reply = dbus_message_new_error(call, name, text.c_str());
  if (reply == nullptr) return;
  dbus_connection_send(bus, reply, nullptr);
  dbus_message_unref(reply);
}

// The interfaces of the bus that an object offers only where its type does.
struct InterfaceType {
  const char* name;  // after "org.a11y.atspi."
  // Held as a function because a GType is registered at run time and cannot stand in a constant
  // table.
  GType (*type)();
};
constexpr InterfaceType kInterfaceTypes[] = {
    {"Action", atk_action_get_type},       {"Component", atk_component_get_type},
    {"Document", atk_document_get_type},   {"EditableText", atk_editable_text_get_type},
    {"Hyperlink", atk_hyperlink_impl_get_type}, {"Hypertext", atk_hypertext_get_type},
    {"Image", atk_image_get_type},         {"Selection", atk_selection_get_type},
    {"Table", atk_table_get_type},         {"TableCell", atk_table_cell_get_type},
    {"Text", atk_text_get_type},           {"Value", atk_value_get_type},
};

// The type behind an interface name of the bus that objects offer only where
// their type does; 0 for the others, which the bridge answers itself.
GType TypeOfInterface(const char* interface) {
  if (interface == nullptr || !std::string_view(interface).starts_with(kInterfacePrefix)) return 0;
  // "org.a11y.atspi.Table" leaves "Table", which the list maps to ATK's table type. A name that is
  // not listed, such as "Accessible", ends at 0.
  const std::string_view name = std::string_view(interface).substr(kInterfacePrefix.size());
  for (const InterfaceType& entry : kInterfaceTypes)
    if (name == entry.name) return entry.type();
  return 0;
}

// True only when both sides are known: the interface is listed and the path leads to a tracked
// object whose type does not implement it. In doubt it is false, and the bridge answers.
bool Lacks(DBusMessage* call, const char* interface) {
  const GType type = TypeOfInterface(interface);
  if (type == 0) return false;
  AtkObject* object = ObjectAtPath(dbus_message_get_path(call));
  return object != nullptr && !G_TYPE_CHECK_INSTANCE_TYPE(object, type);
}

// As the bridge answers a method it does not have.
bool GuardMissingInterface(DBusConnection* bus, DBusMessage* call, const char* interface, const char* member) {
  // A property call carries the properties interface in its header and names the interface it asks
  // about in its first argument, so that argument is what gets checked. Get and Set have further
  // arguments, which dbus_message_get_args leaves unread.
  if (Is(interface, DBUS_INTERFACE_PROPERTIES) && (Is(member, "Get") || Is(member, "GetAll") || Is(member, "Set"))) {
    const char* asked = nullptr;
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &asked, DBUS_TYPE_INVALID) || !Lacks(call, asked))
      return false;
    ReplyError(bus, call, DBUS_ERROR_FAILED, std::string(member) + " failed");
    return true;
  }
  if (!Lacks(call, interface)) return false;
  const char* signature = dbus_message_get_signature(call);
  // The interface cannot be null here, since Lacks is false for a null one; member and signature
  // get their own null checks before they are joined to the text.
  ReplyError(bus, call, DBUS_ERROR_UNKNOWN_METHOD,
             std::string("Method \"") + (member ? member : "") + "\" with signature \"" + (signature ? signature : "") +
                 "\" on interface \"" + interface + "\" doesn't exist");
  return true;
}

bool InGrid(dbus_int32_t row, dbus_int32_t column) {
  return row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns;
}

// The only table is the day grid, whose size never changes.
bool GuardTable(DBusConnection* bus, DBusMessage* call, const char* member) {
  if (Is(member, "GetRowColumnExtentsAtIndex")) {
    dbus_int32_t index = 0;
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) return false;
    // Cells run from 0 to 41, so 41 goes on to the bridge and 42 or -1 is answered below.
    if (index >= 0 && index < kGridRows * kGridColumns) return false;
    const dbus_bool_t no = FALSE;
    const dbus_int32_t none = -1, empty = 0;
    // The reply keeps the full shape of a normal one, so clients can still unpack it: not found,
    // row and column -1, both extents 0, not selected.
    Reply(bus, call, DBUS_TYPE_BOOLEAN, &no, DBUS_TYPE_INT32, &none, DBUS_TYPE_INT32, &none, DBUS_TYPE_INT32, &empty,
          DBUS_TYPE_INT32, &empty, DBUS_TYPE_BOOLEAN, &no, DBUS_TYPE_INVALID);
    return true;
  }
  const bool refAt = Is(member, "GetAccessibleAt");
  if (!refAt && !Is(member, "GetIndexAt")) return false;
  dbus_int32_t row = 0, column = 0;
  if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &row, DBUS_TYPE_INT32, &column, DBUS_TYPE_INVALID))
    return false;  // the bridge says what is wrong with the arguments
  // Row 5, column 6 is the last cell left to the bridge; row 6 or column 7 is answered here. Each
  // member needs its own reply type, an object reference for one and an integer for the other.
  if (InGrid(row, column)) return false;
  if (refAt) {
    ReplyNullObject(bus, call);
  } else {
    const dbus_int32_t none = -1;
    Reply(bus, call, DBUS_TYPE_INT32, &none, DBUS_TYPE_INVALID);
  }
  return true;
}

// An empty or reversed range has no place: the answer of a range the text does not have.
bool GuardText(DBusConnection* bus, DBusMessage* call, const char* member) {
  if (!Is(member, "GetRangeExtents")) return false;
  dbus_int32_t start = 0, end = 0;
  dbus_uint32_t coordinates = 0;
  if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end, DBUS_TYPE_UINT32,
                             &coordinates, DBUS_TYPE_INVALID))
    return false;
  // A range from 2 to 5 goes on to the bridge; 3 to 3, 5 to 2 or a start of -1 gets a box of four
  // zeros.
  if (start >= 0 && start < end) return false;
  const dbus_int32_t zero = 0;
  Reply(bus, call, DBUS_TYPE_INT32, &zero, DBUS_TYPE_INT32, &zero, DBUS_TYPE_INT32, &zero, DBUS_TYPE_INT32, &zero,
        DBUS_TYPE_INVALID);
  return true;
}

// Runs the action here, so that the answer says whether it was done.
bool GuardAction(DBusConnection* bus, DBusMessage* call, const char* member) {
  if (!Is(member, "DoAction")) return false;
  dbus_int32_t index = 0;
  if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) return false;
  AtkObject* object = ObjectAtPath(dbus_message_get_path(call));
  // A tracked object without actions was already answered by GuardMissingInterface, so what stops
  // here is mainly a path that could not be resolved.
  if (object == nullptr || !ATK_IS_ACTION(object)) return false;
  // The action has run once this returns, so the call must be reported as handled even when the
  // result is false. Passing it on would let the bridge run the action a second time.
  const dbus_bool_t done = atk_action_do_action(ATK_ACTION(object), index) ? TRUE : FALSE;
  Reply(bus, call, DBUS_TYPE_BOOLEAN, &done, DBUS_TYPE_INVALID);
  return true;
}

// Replies, errors and signals pass through untouched. A method call may come without an interface,
// which Is and TypeOfInterface accept as null and match to nothing.
DBusHandlerResult Guard(DBusConnection* bus, DBusMessage* message, void*) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char* interface = dbus_message_get_interface(message);
  const char* member = dbus_message_get_member(message);
  // Clients would otherwise move to a connection of their own with the
  // bridge, which no filter here can reach: they stay on the bus.
  if (Is(interface, "org.a11y.atspi.Application") && Is(member, "GetApplicationBusAddress")) {
    const char* none = "";
    Reply(bus, message, DBUS_TYPE_STRING, &none, DBUS_TYPE_INVALID);
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  // The order matters: the missing interface check goes first, so the later ones meet only objects
  // that offer the interface or paths that were not resolved. The table and text checks look at
  // the arguments alone and rely on this.
  const bool answered = GuardMissingInterface(bus, message, interface, member) ||
                        (Is(interface, "org.a11y.atspi.Table") && GuardTable(bus, message, member)) ||
                        (Is(interface, "org.a11y.atspi.Text") && GuardText(bus, message, member)) ||
                        (Is(interface, "org.a11y.atspi.Action") && GuardAction(bus, message, member));
  return answered ? DBUS_HANDLER_RESULT_HANDLED : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace

// Called by Start after the bridge has been set up. Without a connection no filter is added, and
// requests go to the bridge unfiltered.
void GuardRequests() {
  // The bridge's own connection: filters run before the objects' handlers.
  if (DBusConnection* bus = atspi_get_a11y_bus()) dbus_connection_add_filter(bus, Guard, nullptr, nullptr);
}

}  // namespace cwrun

/*
 * Fills ATK's utility class with callbacks over two process-wide tables, one of signal emission
 * hooks and one of key listeners. InstallToolkitUtil has to run before listeners are added through
 * ATK, since it both sets the callbacks and sets up the types whose signals are looked up by name.
 * From then on signals reach their hooks through GLib, while keys arrive through
 * DeliverKeyToListeners, which turns each into an ATK event and offers it to the key listeners.
 */
#include "runtime/accessibility/module/toolkit_util.h"

#include <atk/atk.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <vector>

#include "runtime/accessibility/module/accessible_registry.h"

namespace cwrun {
namespace {

struct Listener {
  guint signal = 0;
  gulong hook = 0;
};

// Allocated once and never deleted, so a removal that comes late in process exit still finds the
// map.
std::map<guint, Listener>& Listeners() {
  static auto* listeners = new std::map<guint, Listener>;
  return *listeners;
}

// Event types come as "toolkit:Type:signal", e.g. "Gtk:AtkObject:state-change".
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 3);
  guint id = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    // An unregistered type name gives type 0, which skips the lookup; an unknown signal gives 0
    // too. Either way nothing is hooked and the caller gets id 0, which no listener has because
    // ids start at 1.
    const guint signal = type == 0 ? 0 : g_signal_lookup(parts[2], type);
    if (signal != 0) {
      static guint nextId = 1;
      id = nextId++;
      // The hook's data is its own copy of the event type, released by g_free when the hook goes,
      // so the caller's string need not outlive this call.
      const gulong hook = g_signal_add_emission_hook(signal, 0, listener, g_strdup(eventType), g_free);
      Listeners()[id] = {signal, hook};
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  const auto found = Listeners().find(id);
  if (found == Listeners().end()) return;
  // GLib needs the signal as well as the hook number to remove a hook, which is why Listener keeps
  // both.
  g_signal_remove_emission_hook(found->second.signal, found->second.hook);
  Listeners().erase(found);
}

struct KeyListener {
  guint id = 0;
  AtkKeySnoopFunc listener = nullptr;
  gpointer data = nullptr;
};

std::vector<KeyListener>& KeyListeners() {
  static auto* listeners = new std::vector<KeyListener>;
  return *listeners;
}

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  static guint nextId = 1;
  KeyListeners().push_back({nextId, listener, data});
  return nextId++;
}

void RemoveKeyEventListener(guint id) {
  auto& listeners = KeyListeners();
  std::erase_if(listeners, [id](const KeyListener& entry) { return entry.id == id; });
}

// A screen reader names keys by their text when they type something visible
// (or with Control held), and by their keysym's name otherwise ("KP_Enter", "Tab").
std::string KeyString(const ReaderKeyEvent& key) {
  constexpr uint32_t kControlMask = 4;
  if (!key.text.empty()) {
    // The results -1 and -2 mark invalid and incomplete UTF-8 and must be ruled out before the
    // class test. A space is valid but not graphic, so without Control it falls through to its
    // keysym name, "space".
    const gunichar first = g_utf8_get_char_validated(key.text.c_str(), static_cast<gssize>(key.text.size()));
    if ((key.modifiers & kControlMask) != 0 || (first != static_cast<gunichar>(-1) &&
                                                 first != static_cast<gunichar>(-2) && g_unichar_isgraph(first)))
      return key.text;
  }
  char name[64];
  return xkb_keysym_get_name(key.keysym, name, sizeof name) > 0 ? name : "";
}

AtkObject* GetRoot() { return ApplicationObject(); }
const gchar* ToolkitName() { return "cwrun"; }
const gchar* ToolkitVersion() { return "1"; }

}  // namespace

bool BridgeListening() { return !Listeners().empty(); }

bool DeliverKeyToListeners(const ReaderKeyEvent& key) {
  if (KeyListeners().empty()) return false;
  std::string text = KeyString(key);
  AtkKeyEventStruct event{};
  event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.modifiers;
  event.keyval = key.keysym;
  event.length = static_cast<gint>(text.size());
  // Points into the local text, so the event's string is good only while the listeners are being
  // called.
  event.string = text.data();
  event.keycode = static_cast<guint16>(key.keycode);
  event.timestamp = key.timeMs;
  bool consumed = false;
  // A listener may remove itself while it is called.
  const std::vector<KeyListener> listeners = KeyListeners();
  for (const KeyListener& entry : listeners)
    if (entry.listener(&event, entry.data) != 0) consumed = true;
  // What presses a focused push button; the window checks that one has the focus.
  if (!consumed && key.pressed &&
      (key.keysym == XKB_KEY_Return || key.keysym == XKB_KEY_KP_Enter || key.keysym == XKB_KEY_space))
    NoteButtonPress();
  return consumed;
}

void InstallToolkitUtil() {
  // The interfaces' signals exist once their types are set up; the bridge looks them up by name.
  for (const GType type : {ATK_TYPE_WINDOW, ATK_TYPE_VALUE, ATK_TYPE_ACTION, ATK_TYPE_TABLE, ATK_TYPE_TEXT,
                           ATK_TYPE_SELECTION, ATK_TYPE_COMPONENT, ATK_TYPE_DOCUMENT, ATK_TYPE_HYPERTEXT})
    g_type_default_interface_ref(type);
  // The class references taken here are never released, so the classes, and the callbacks set
  // below, stay in place for the life of the process.
  g_type_class_ref(ATK_TYPE_OBJECT);
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

}  // namespace cwrun

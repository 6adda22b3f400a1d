#include "runtime/accessibility/module/toolkit_util.h"

#include <atk/atk.h>

#include <map>

#include "runtime/accessibility/module/accessible_registry.h"

namespace cwrun {
namespace {

struct Listener {
  guint signal = 0;
  gulong hook = 0;
};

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
    const guint signal = type == 0 ? 0 : g_signal_lookup(parts[2], type);
    if (signal != 0) {
      static guint nextId = 1;
      id = nextId++;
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
  g_signal_remove_emission_hook(found->second.signal, found->second.hook);
  Listeners().erase(found);
}

AtkObject* GetRoot() { return ApplicationObject(); }
const gchar* ToolkitName() { return "cwrun"; }
const gchar* ToolkitVersion() { return "1"; }

}  // namespace

void InstallToolkitUtil() {
  // The interfaces' signals exist once their types are set up; the bridge looks them up by name.
  for (const GType type : {ATK_TYPE_WINDOW, ATK_TYPE_VALUE, ATK_TYPE_ACTION, ATK_TYPE_TABLE, ATK_TYPE_TEXT,
                           ATK_TYPE_SELECTION, ATK_TYPE_COMPONENT, ATK_TYPE_DOCUMENT, ATK_TYPE_HYPERTEXT})
    g_type_default_interface_ref(type);
  g_type_class_ref(ATK_TYPE_OBJECT);
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

}  // namespace cwrun

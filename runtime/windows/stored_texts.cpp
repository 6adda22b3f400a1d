/*
 * Runs over a freshly built window and overwrites its title and label strings in place, so
 * whatever measures them afterwards reads the translated words.
 */
#include "runtime/windows/stored_texts.h"

#include "runtime/services/labels.h"
#include "runtime/services/names.h"

namespace cwrun {

void TranslateStoredTexts(Window& window) {
  if (!LocaleNamesInForce()) return;
  if (window.title) window.title = TranslatedLabel(*window.title);
  for (Control& control : window.controls) {
    if (control.kind == ControlKind::Text || control.kind == ControlKind::Button)
      control.text = TranslatedLabel(control.text);
  }
}

}  // namespace cwrun

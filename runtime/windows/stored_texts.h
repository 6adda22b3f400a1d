#pragma once
// The stored window's own words in the user's language.
#include "runtime/windows/window_model.h"

namespace cwrun {

// With the locale's names in force, the title and the texts of Text and
// Button controls as the stored window gives them are translated; bound
// texts, and what the dialog or its host set later, are not. Nothing changes
// with the stored names.
void TranslateStoredTexts(Window& window);

}  // namespace cwrun

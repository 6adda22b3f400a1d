#pragma once
// The title of the SDL window, from the window's code page 1252 title.
#include <string_view>

struct SDL_Window;

namespace cwrun {

// On X11 both names are written here: _NET_WM_NAME in UTF-8 and WM_NAME in
// Latin-1, since SDL converts through the process locale, which a library
// must not set, and in the C locale loses the title. Elsewhere SDL names it.
void ShowWindowTitle(SDL_Window* window, std::string_view cp1252Title);

}  // namespace cwrun

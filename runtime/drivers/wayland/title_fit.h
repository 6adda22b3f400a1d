#pragma once
// A title as one Wayland message can carry it: libwayland refuses a message
// over 4096 bytes, and the connection is then lost.
#include <cstddef>
#include <string>

namespace cwrun::wayland {

// The longest title in one xdg_toplevel.set_title: the 8-byte header and the
// string's 4-byte length leave 4084 bytes, which hold the bytes and their
// ending zero.
inline constexpr size_t kLongestTitleBytes = 4096 - 8 - 4 - 1;

// `utf8` whole when it fits, else cut before the first character that does
// not fit whole.
std::string TitleThatFits(const std::string& utf8);

}  // namespace cwrun::wayland

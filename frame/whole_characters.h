#pragma once
// Filling a fixed text from a window text that may be UTF-8.
#include <cstddef>
#include <string_view>

#include "runtime/base/text.h"
#include "runtime/base/window_text.h"

namespace veldrin {

// As much of `text` as fits, never the first bytes of a character alone.
template <size_t N>
void AssignWholeCharacters(cwrun::FixedText<N>& target, std::string_view text) {
  target = text.substr(0, cwrun::WindowTextCut(text, N));
}

}  // namespace veldrin

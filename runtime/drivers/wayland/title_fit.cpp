#include "runtime/drivers/wayland/title_fit.h"

namespace cwrun::wayland {
namespace {

bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string TitleThatFits(const std::string& utf8) {
  if (utf8.size() <= kLongestTitleBytes) return utf8;
  // Back to the first byte of the character that the limit falls in.
  size_t end = kLongestTitleBytes;
  while (end > 0 && Continues(static_cast<unsigned char>(utf8[end]))) --end;
  return utf8.substr(0, end);
}

}  // namespace cwrun::wayland

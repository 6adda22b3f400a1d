#pragma once
// What of a font decides its metrics and its drawn glyphs, as a key for the
// renderer's caches; equal keys open the same font file at the same size.
#include <cstddef>
#include <functional>
#include <string>

#include "runtime/windows/window_model.h"

namespace cwrun {

inline bool SameFace(const Font& a, const Font& b) {
  return a.points == b.points && a.weight == b.weight && a.face == b.face;
}

inline size_t HashCombine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

inline size_t FaceHash(const Font& font) {
  size_t hash = std::hash<std::string>{}(font.face);
  hash = HashCombine(hash, std::hash<int>{}(font.points));
  return HashCombine(hash, std::hash<int>{}(font.weight));
}

}  // namespace cwrun

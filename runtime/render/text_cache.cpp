/*
 * Remembers what texts measure at scale 1, so that a repeated question needs no layout.
 * MeasuredTextOf looks the font and text up through a borrowed view, and on a miss has Measure
 * open the font and lay the line out, then stores the result under a key that owns its text.
 * Results without a font are kept as well. The map has no lock, so calls must not overlap between
 * threads.
 */
#include "runtime/render/text_cache.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/render/font_key.h"
#include "runtime/render/fonts.h"
#include "runtime/render/text_line.h"

namespace cwrun {
namespace {

struct MeasuredKey {
  Font font;
  std::string text;
};

// Looked up without building a key: most texts asked for are kept already.
struct MeasuredKeyView {
  const Font& font;
  std::string_view text;
};

struct MeasuredHash {
  using is_transparent = void;
  // Both overloads must hash alike, or a lookup by view misses a stored key; the standard gives a
  // string and its view equal hashes.
  size_t operator()(const MeasuredKeyView& key) const {
    return HashCombine(FaceHash(key.font), std::hash<std::string_view>{}(key.text));
  }
  size_t operator()(const MeasuredKey& key) const { return (*this)(MeasuredKeyView{key.font, key.text}); }
};

struct MeasuredEqual {
  using is_transparent = void;
  bool operator()(const MeasuredKeyView& a, const MeasuredKey& b) const {
    // Fonts that differ only in fields SameFace leaves out, such as colour, share one entry.
    return a.text == b.text && SameFace(a.font, b.font);
  }
  bool operator()(const MeasuredKey& a, const MeasuredKeyView& b) const { return (*this)(b, a); }
  bool operator()(const MeasuredKey& a, const MeasuredKey& b) const {
    return (*this)(MeasuredKeyView{a.font, a.text}, b);
  }
};

constexpr size_t kMaxMeasuredTexts = 4096;

MeasuredText Measure(const Font& font, std::string_view cp1252) {
  MeasuredText measured;
  OpenFace* face = OpenFont(font, 1.0);
  if (!face) return measured;
  measured.hasFont = true;
  measured.lineHeight = face->height;
  measured.height = measured.lineHeight;
  // An empty text still reports the font's line height, with width 0 and sized false.
  if (cp1252.empty()) return measured;
  const TextLine line = LayOutLine(*face, cp1252);
  measured.sized = true;
  measured.width = line.width;
  measured.height = line.height;
  return measured;
}

}  // namespace

MeasuredText MeasuredTextOf(const Font& font, std::string_view cp1252) {
  static auto* measured = new std::unordered_map<MeasuredKey, MeasuredText, MeasuredHash, MeasuredEqual>;
  if (auto found = measured->find(MeasuredKeyView{font, cp1252}); found != measured->end()) return found->second;
  const MeasuredText text = Measure(font, cp1252);
  // At 4096 entries the whole map is emptied before the next new text goes in. Results are
  // returned by value, so callers hold nothing that this invalidates.
  if (measured->size() >= kMaxMeasuredTexts) measured->clear();
  measured->emplace(MeasuredKey{font, std::string(cp1252)}, text);
  return text;
}

}  // namespace cwrun

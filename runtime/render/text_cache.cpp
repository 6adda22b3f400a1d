/*
 * Keeps the measured size of texts at scale 1, so that asking again costs a lookup and no layout.
 * MeasuredTextOf looks in one map that lives until the process ends, and on a miss has Measure
 * open the font and lay the line out. Scale is no part of the key, as Measure opens fonts at 1.0
 * alone.
 */
#include "runtime/render/text_cache.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/base/window_text.h"
#include "runtime/render/font_key.h"
#include "runtime/render/fonts.h"
#include "runtime/render/text_line.h"

namespace cwrun {
namespace {

// The same bytes are other characters in UTF-8.
struct MeasuredKey {
  Font font;
  std::string text;
  bool utf8 = false;
};

// Looked up without building a key: most texts asked for are kept already.
struct MeasuredKeyView {
  const Font& font;
  std::string_view text;
  bool utf8 = false;
};

struct MeasuredHash {
  using is_transparent = void;
  // A kept key and a view of the same text must hash alike or find would miss, so the other
  // overload ends here too.
  size_t operator()(const MeasuredKeyView& key) const {
    return HashCombine(FaceHash(key.font), std::hash<std::string_view>{}(key.text)) ^ key.utf8;
  }
  size_t operator()(const MeasuredKey& key) const { return (*this)(MeasuredKeyView{key.font, key.text, key.utf8}); }
};

struct MeasuredEqual {
  using is_transparent = void;
  bool operator()(const MeasuredKeyView& a, const MeasuredKey& b) const {
    return a.utf8 == b.utf8 && a.text == b.text && SameFace(a.font, b.font);
  }
  bool operator()(const MeasuredKey& a, const MeasuredKeyView& b) const { return (*this)(b, a); }
  bool operator()(const MeasuredKey& a, const MeasuredKey& b) const {
    return (*this)(MeasuredKeyView{a.font, a.text, a.utf8}, b);
  }
};

constexpr size_t kMaxMeasuredTexts = 4096;

MeasuredText Measure(const Font& font, std::string_view text) {
  MeasuredText measured;
  OpenFace* face = OpenFont(font, 1.0);
  // This result is kept as well, so the font is not tried again for the text until the map is
  // cleared.
  if (!face) return measured;
  measured.hasFont = true;
  measured.lineHeight = face->height;
  measured.height = measured.lineHeight;
  // An empty text has width 0 but still takes one line's height.
  if (text.empty()) return measured;
  const TextLine line = LayOutLine(*face, text);
  measured.sized = true;
  measured.width = line.width;
  measured.height = line.height;
  return measured;
}

}  // namespace

MeasuredText MeasuredTextOf(const Font& font, std::string_view text) {
  static auto* measured = new std::unordered_map<MeasuredKey, MeasuredText, MeasuredHash, MeasuredEqual>;
  const bool utf8 = WindowTextsAreUtf8();
  if (auto found = measured->find(MeasuredKeyView{font, text, utf8}); found != measured->end()) return found->second;
  const MeasuredText size = Measure(font, text);
  // The 4097th text empties the whole map before it goes in.
  if (measured->size() >= kMaxMeasuredTexts) measured->clear();
  measured->emplace(MeasuredKey{font, std::string(text), utf8}, size);
  return size;
}

}  // namespace cwrun

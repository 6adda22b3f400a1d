#pragma once
// Window fonts: the file fontconfig names for the face (see font_files.h),
// drawn with FreeType at the pixel size of their points at 96 DPI times the
// scale, hinted, and kept with the glyphs drawn from them. What was drawn is
// kept in the glyph cache too (glyph_cache.h); FreeType opens the face only
// for what that does not hold.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/base/result.h"
#include "runtime/windows/window_model.h"

typedef struct FT_FaceRec_* FT_Face;

namespace cwrun {

constexpr double kScreenDpi = 96.0;

// A glyph as drawn: its coverage bitmap, placed from the pen on the baseline.
struct Glyph {
  int left = 0, top = 0;      // of the bitmap, from the pen; top upward
  int width = 0, rows = 0;
  int advance = 0;            // 26.6 pixels, hinted
  std::vector<uint8_t> coverage;  // width * rows, 0..255
};

struct OpenFace {
  std::string path;            // of the font file
  int index = 0;               // of the face in it
  int pixels = 0;              // per em
  FT_Face face = nullptr;      // null until FreeType is needed
  bool faceFailed = false;     // the file no longer opens: what is missing stays blank
  int ascent = 0, height = 0;  // whole pixels
  int64_t kerningScale = 0;    // font units to 26.6 pixels, times 65536
  int emboldening = 0;         // pixels added to a synthetic bold's strokes
  bool hasKerning = false;
  std::string fileStamp;       // of the font file the tables were drawn from
  std::unordered_map<char32_t, uint32_t> indices;  // glyph index by character
  std::unordered_map<uint32_t, Glyph> glyphs;      // by glyph index
  std::unordered_map<uint64_t, int> kerning;       // by left << 32 | right
  bool changed = false;        // holds more than its glyph cache file
  bool bold = false;           // opened for a bold window font
  std::unordered_map<char32_t, OpenFace*> fallbacks;  // for what it lacks; null: nothing has it
};

// Starts FreeType and reads the font-file cache on a thread of their own,
// so that this overlaps other start-up work; they read the environment
// meanwhile, so it must not change until the start is done. The first
// StartFonts waits for it and then calls whenStarted (may be null) on its
// own thread. False, and no call, when they have started or are starting
// already or no thread could be had.
bool StartFontsAhead(void (*whenStarted)());

// Starts FreeType here, or waits for the start ahead; true when fonts can be
// opened. OpenFont calls it.
bool StartFonts();

// Null when no font file can be found or opened for the face.
OpenFace* OpenFont(const Font& font, double scale);

// Whether windows can show text at all: the windows' font opens (or tests
// draw without fonts). Says why not, for a window that must not open blank.
Status FontsUsable();

// The glyph of a character (the font's missing-glyph box when it has none).
const Glyph& GlyphOf(OpenFace& face, char32_t character, uint32_t* index);

// The face that draws a character `face` lacks, at its size: fontconfig's
// choice for the character and the dates' language. Null when none has it.
OpenFace* FallbackFace(OpenFace& face, char32_t character);

// Kerning between two glyph indices, 26.6 pixels.
int KerningOf(OpenFace& face, uint32_t left, uint32_t right);

// Every open face that holds more than its glyph cache file writes it. The
// renderer calls it after each frame.
void SaveGlyphCaches();

}  // namespace cwrun

#pragma once
// FreeType, opened the first time a glyph has to be drawn that the glyph
// cache does not hold: a start whose glyphs are all cached maps neither it nor
// the libraries behind it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "runtime/render/freetype_stamp.h"

namespace cwrun {

struct FreeTypeCalls {
  FT_Library library = nullptr;
  decltype(&FT_New_Memory_Face) NewMemoryFace = nullptr;
  decltype(&FT_Done_Face) DoneFace = nullptr;
  decltype(&FT_Set_Char_Size) SetCharSize = nullptr;
  decltype(&FT_Get_Char_Index) GetCharIndex = nullptr;
  decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
  decltype(&FT_Render_Glyph) RenderGlyph = nullptr;
  decltype(&FT_Get_Kerning) GetKerning = nullptr;
  decltype(&FT_MulFix) MulFix = nullptr;
  // What glyphs drawn by it are stamped with (see FreeTypeStampHolds).
  std::string stamp;
};

// Null when FreeType cannot be opened or started. Safe from any thread.
const FreeTypeCalls* FreeType();

}  // namespace cwrun

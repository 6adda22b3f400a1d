// The glyph cache: what is read back is what was written, and a file that is
// damaged, cut short, foreign or stale gives nothing at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/render/freetype_stamp.h"
#include "runtime/render/glyph_cache.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/file_contents.h"

namespace cwrun::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRegular = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next read.
void WriteFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Each test starts from one small face built by hand, written and read through path_ in a home
// folder of its own. Tests alter face_, the file or the surroundings between Write() and Read().
// The members' order matters: home_ comes first because font_ and cache_ are initialised from it.
class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kRegular)) GTEST_SKIP() << "Liberation Sans is not installed";
    ASSERT_FALSE(FreeTypeStamp().empty());
    // A process that had the same id may have left its folder behind.
    fs::remove_all(home_);
    fs::create_directories(home_ / "fonts");
    // A copy, because one test appends to the font file and then removes it.
    fs::copy_file(kRegular, font_);
    file_ = FontFile{font_.string(), 0, false};
    path_ = GlyphCachePath(file_, kPixels);
    // Stops the test before it writes anything if the path falls outside the temporary home.
    ASSERT_EQ(fs::path(path_).parent_path(), home_ / "cache" / "veldrin");
    face_.ascent = 11;
    face_.height = 14;
    face_.kerningScale = 123456;
    face_.hasKerning = true;
    // Taken after the copy, since it describes the file as it stands now.
    face_.fileStamp = FontFileStamp(font_);
    face_.indices = {{U'A', 36}, {U'b', 69}};
    // The coverage has one byte a pixel: 3 wide by 2 rows makes the six values.
    face_.glyphs[36] = Glyph{1, 10, 3, 2, 512, {1, 2, 3, 4, 5, 6}};
    // A glyph without a bitmap, which still has an advance to keep.
    face_.glyphs[69] = Glyph{0, 9, 0, 0, 448, {}};
    // The key packs two glyph indices, not characters: the first in the upper 32 bits, the second
    // in the lower.
    face_.kerning[(uint64_t{36} << 32) | 69] = -32;
  }
  void TearDown() override { fs::remove_all(home_); }

  // The stamp is a parameter so that a test can store a file as if another FreeType had made it.
  void Write(const FontFile& file, int pixels, std::string_view freeTypeStamp) const {
    WriteGlyphCache(path_, file, pixels, face_, freeTypeStamp);
  }
  void Write() const { Write(file_, kPixels, FreeTypeStamp()); }
  // Reads into a fresh face each time, so nothing from an earlier read can carry over.
  bool Read(const FontFile& file, int pixels) const {
    OpenFace read;
    return ReadGlyphCache(path_, file, pixels, read);
  }
  bool Read() const { return Read(file_, kPixels); }

  static constexpr int kPixels = 12;
  // The process id keeps test programs that run side by side out of each other's folders.
  fs::path home_ = fs::temp_directory_path() / ("veldrin-glyph-cache-" + std::to_string(getpid()));
  fs::path font_ = home_ / "fonts" / "Mine.ttf";
  ScopedEnvironment cache_{"XDG_CACHE_HOME", (home_ / "cache").string()};
  ScopedEnvironment config_{"FONTCONFIG_FILE", nullptr};
  // The search path is part of FreeTypeStamp(), so the runner's own value must not get into it.
  ScopedEnvironment search_{"LD_LIBRARY_PATH", nullptr};
  FontFile file_;
  std::string path_;
  OpenFace face_;
};

TEST_F(GlyphCacheTest, WhatIsWrittenIsReadBack) {
  EXPECT_FALSE(Read()) << "nothing written yet";
  Write();
  OpenFace read;
  ASSERT_TRUE(ReadGlyphCache(path_, file_, kPixels, read));
  EXPECT_EQ(read.ascent, 11);
  EXPECT_EQ(read.height, 14);
  EXPECT_EQ(read.kerningScale, 123456);
  EXPECT_TRUE(read.hasKerning);
  EXPECT_EQ(read.indices, face_.indices);
  ASSERT_EQ(read.glyphs.size(), 2u);
  const Glyph& a = read.glyphs.at(36);
  EXPECT_EQ(std::make_tuple(a.left, a.top, a.width, a.rows, a.advance), std::make_tuple(1, 10, 3, 2, 512));
  EXPECT_EQ(a.coverage, face_.glyphs.at(36).coverage);
  EXPECT_EQ(read.kerning, face_.kerning);
  EXPECT_EQ(read.face, nullptr) << "FreeType has no part in it";
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) ++entries;
  EXPECT_EQ(entries, 1) << "the temporary file was renamed into place";
}

TEST_F(GlyphCacheTest, ADamagedOrCutFileIsNotBelieved) {
  Write();
  const std::string good = veldrin_test::ReadWholeFile(path_);
  // 8 and 20 end within the header and the stamps. The last 8 bytes are the checksum: size - 9
  // loses it and one byte more, size - 1 cuts into it.
  for (size_t length : {size_t{0}, size_t{8}, size_t{20}, good.size() / 2, good.size() - 9, good.size() - 1}) {
    WriteFile(path_, good.substr(0, length));
    EXPECT_FALSE(Read()) << "cut to " << length << " bytes";
  }
  for (size_t at = 0; at < good.size(); ++at) {
    std::string damaged = good;
    // Flipping one bit makes the byte differ whatever its value was.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    WriteFile(path_, damaged);
    EXPECT_FALSE(Read()) << "byte " << at << " changed";
  }
  WriteFile(path_, good + "more");
  EXPECT_FALSE(Read()) << "bytes after its end";
  WriteFile(path_, std::string(20 << 20, '\0'));
  EXPECT_FALSE(Read()) << "too large";
  // The same bytes at the same path are accepted again, so the refusals above came from the
  // contents alone.
  WriteFile(path_, good);
  EXPECT_TRUE(Read()) << "whole again";
}

// A file whose checksum holds is still read within its bounds: a table that
// claims more than the file holds, or a glyph too large, gives nothing.
TEST_F(GlyphCacheTest, TablesThatClaimTooMuchAreNotBelievedEvenWithTheirChecksum) {
  // With no characters and a single glyph, the offsets worked out below are fixed.
  face_.indices.clear();
  face_.kerning.clear();
  face_.glyphs.erase(69);
  Write();
  const std::string good = veldrin_test::ReadWholeFile(path_);
  // Numbers are stored lowest byte first, so this goes from the highest byte down. The cast keeps
  // bytes above 0x7F from being sign-extended.
  const auto u32At = [&](size_t at) {
    uint32_t value = 0;
    for (int i = 4; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(good[at + i]);
    return value;
  };
  // magic, format, the stamps' size and the stamps, then ascent, height,
  // kerning scale, emboldening, kerning flag and the tables: characters,
  // glyphs (index, left, top, width, rows, advance, coverage), pairs.
  const size_t characters = 16 + u32At(12) + 21;
  // The character table is empty, so only its four-byte count lies before the glyphs.
  const size_t glyphs = characters + 4;
  // Skips the glyph count, then the glyph's index, left and top.
  const size_t width = glyphs + 4 + 4 + 4 + 4;
  // These two checks prove the offsets before anything is patched; a change of layout stops the
  // test here.
  ASSERT_EQ(u32At(glyphs), 1u);
  ASSERT_EQ(u32At(width) & 0xFFFF, 3u);
  // Recomputes the checksum over all but the last 8 bytes and stores it there, lowest byte first,
  // so that a patched file gets past the checksum.
  const auto sealed = [](std::string bytes) {
    const uint64_t sum = GlyphCacheChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 8);
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    return bytes;
  };
  // Patches a copy of the good file and reseals it. Inside, width is the number of bytes to write
  // and hides the offset of that name: with(width, 300, 2) puts 0x2C, 0x01 at the glyph's width.
  const auto with = [&](size_t at, uint32_t value, int width = 4) {
    std::string bytes = good;
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return sealed(bytes);
  };
  // Shows that sealed() agrees with the writer; otherwise every claim below could be refused for
  // its checksum alone.
  WriteFile(path_, sealed(good));
  ASSERT_TRUE(Read()) << "resealed unchanged, it is whole";
  // The largest values also catch sums that wrap: 16 + 0xFFFFFFF0 is 0 in 32 bits. A width of 1
  // with 2 rows uses two of the six coverage bytes and leaves four over.
  const struct {
    const char* what;
    std::string contents;
  } claims[] = {
      {"more characters than there are", with(characters, 1000)},
      {"every character there could be", with(characters, 0xFFFFFFFF)},
      {"a second glyph that is not there", with(glyphs, 2)},
      {"a glyph wider than there are bytes", with(width, 300, 2)},
      {"a glyph wider than any", with(width, 0xFFFF, 2)},
      {"a glyph narrower, leaving bytes over", with(width, 1, 2)},
      {"stamps longer than the file", with(12, 0xFFFFFFF0)},
      {"a newer format", with(8, 2)},
  };
  for (const auto& claim : claims) {
    WriteFile(path_, claim.contents);
    EXPECT_FALSE(Read()) << claim.what;
  }
}

// The scripts of the locale's own names: characters of any plane are kept,
// and a character past the last there is makes the file damaged.
TEST_F(GlyphCacheTest, CharactersBeyondLatin1AreKeptAndNoneBeyondUnicode) {
  // Index 0 must be kept like any other, and 69 may be named here although its glyph is erased
  // below.
  face_.indices = {{U'\u0414', 36}, {U'\u5E74', 0}, {U'\uFFFD', 69}, {U'\U0001F600', 0}, {U'\U0010FFFF', 0}};
  face_.kerning.clear();
  face_.glyphs.erase(69);
  Write();
  OpenFace read;
  ASSERT_TRUE(ReadGlyphCache(path_, file_, kPixels, read));
  EXPECT_EQ(read.indices, face_.indices);
  // The last character's code point (the table is in order), resealed one past it.
  std::string bytes = veldrin_test::ReadWholeFile(path_);
  // The offset passes the stamps, the 21 fixed bytes, the character count and four entries of 8
  // bytes, to reach the fifth.
  const size_t at = 16 + [&] {
    uint32_t value = 0;
    for (int i = 4; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[12 + i]);
    return value;
  }() + 21 + 4 + 4 * 8;
  // U+10FFFF is stored as FF FF 10 00; the patch makes it 00 00 11 00, which is U+110000.
  ASSERT_EQ(static_cast<uint8_t>(bytes[at + 2]), 0x10);
  bytes[at] = 0;
  bytes[at + 1] = 0;
  bytes[at + 2] = 0x11;
  // Resealed, so that the checksum is not what refuses it.
  const uint64_t sum = GlyphCacheChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 8);
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
  WriteFile(path_, bytes);
  EXPECT_FALSE(Read()) << "U+110000";
}

// Every read uses the same path_, so a refusal comes from what the file records, not from a
// different file name.
TEST_F(GlyphCacheTest, AFileForAnotherFontSizeOrFreeTypeIsNotBelieved) {
  Write();
  EXPECT_FALSE(Read(FontFile{file_.path, 1, false}, kPixels)) << "another face of the file";
  EXPECT_FALSE(Read(FontFile{file_.path, 0, true}, kPixels)) << "the synthetic bold";
  EXPECT_FALSE(Read(file_, kPixels + 1)) << "another size";
  {
    // Holds for this block only; the read after it succeeds again with the same file.
    ScopedEnvironment search("LD_LIBRARY_PATH", "/opt/elsewhere");
    EXPECT_FALSE(Read()) << "FreeType may be found elsewhere";
  }
  EXPECT_TRUE(Read());

  // version, the name it was loaded by, the file that is, its size and time, the search path
  const std::string stamp = FreeTypeStamp();
  // Finds the first colon after the last slash, which must belong to the library file's path: a
  // slash in the search path that follows would mislead it.
  const size_t timeAt = stamp.find(':', stamp.rfind('/'));
  ASSERT_NE(timeAt, std::string::npos) << stamp;
  std::string changed = stamp;
  // Picks a digit that surely differs from the one there.
  changed[timeAt + 1] = changed[timeAt + 1] == '1' ? '2' : '1';
  Write(file_, kPixels, changed);
  EXPECT_FALSE(Read()) << "the library file has changed since: " << changed;
  Write(file_, kPixels, "2.12.1\t/nonexistent/libfreetype.so.6\t/nonexistent/libfreetype.so.6\t-\t");
  EXPECT_FALSE(Read()) << "a library that is not there";

  // Stored anew with the true stamp, so that the next refusals are due to the font file alone.
  Write();
  std::ofstream(font_, std::ios::app) << "more";
  EXPECT_FALSE(Read()) << "the font file has changed";
  fs::remove(font_);
  EXPECT_FALSE(Read()) << "the font file is gone";
}

TEST_F(GlyphCacheTest, ALinkInPlaceOfTheFileIsNotFollowed) {
  Write();
  const fs::path elsewhere = home_ / "elsewhere";
  // The link leads to the intact file, so only its being a link can make the read fail.
  fs::rename(path_, elsewhere);
  fs::create_symlink(elsewhere, path_);
  EXPECT_FALSE(Read());
}

TEST_F(GlyphCacheTest, TablesTooLargeToStoreAreNotWritten) {
  // The coverage matches 4096 by 1, so it is the size that is refused, not a mismatch.
  face_.glyphs[70] = Glyph{0, 0, 4096, 1, 0, std::vector<uint8_t>(4096)};
  Write();
  // SetUp() emptied the home folder, so a file here could only come from this write.
  EXPECT_FALSE(fs::exists(path_));
  face_.glyphs[70] = Glyph{0, 0, 3, 3, 0, std::vector<uint8_t>(2)};  // fewer bytes than its size
  Write();
  EXPECT_FALSE(fs::exists(path_));
}

}  // namespace
}  // namespace cwrun::testing

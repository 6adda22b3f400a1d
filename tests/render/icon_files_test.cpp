// The icon files: their stored images, and what the decoder makes of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/render/render_testing.h"

namespace screen_test {
namespace {

// A file that cannot be opened gives an empty vector; Word then reads 0 from it and Directory
// finds no images, so a missing icon fails the count checks.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian 16-bit value: bytes 20 00 (hex) give 32. Past the end it gives 0, which lets
// Directory test the header of a short file without checking its length first.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return at + 1 < bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
}

struct StoredImage {
  int width, height, bits;
};

// Lists the images as the icon's directory declares them, without decoding them. The header is
// three words: 0, the type 1 for icons, and the number of entries; another start gives an empty
// list.
std::vector<StoredImage> Directory(const std::vector<uint8_t>& bytes) {
  std::vector<StoredImage> images;
  if (Word(bytes, 0) != 0 || Word(bytes, 2) != 1) return images;
  // Entries are 16 bytes each after the 6-byte header, and only those wholly in the file count:
  // two need 6 + 32 = 38 bytes.
  for (size_t i = 0; i < Word(bytes, 4) && 6 + 16 * i + 16 <= bytes.size(); ++i) {
    const size_t entry = 6 + 16 * i;
    // One byte cannot hold 256, so the format stores that side as 0.
    images.push_back({bytes[entry] ? bytes[entry] : 256, bytes[entry + 1] ? bytes[entry + 1] : 256,
                      Word(bytes, entry + 6)});
  }
  return images;
}

const std::filesystem::path kIcons = std::filesystem::path(VELDRIN_SOURCE_DIR) / "resources" / "icons";

// Pixels are stored row by row with alpha in the top byte. Neither helper checks bounds, so the
// tests assert the icon's size first.
uint8_t Alpha(const cwrun::PixelBuffer& icon, int x, int y) { return icon.pixels[y * icon.width + x] >> 24; }
uint32_t Colour(const cwrun::PixelBuffer& icon, int x, int y) { return icon.pixels[y * icon.width + x] & 0xFFFFFF; }

TEST(IconFiles, CalendarHoldsA2ColourAndA16ColourImage) {
  const auto images = Directory(ReadAll(kIcons / "CALENDAR.ICO"));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].width, 32);
  EXPECT_EQ(images[0].height, 32);
  EXPECT_EQ(images[0].bits, 1);
  EXPECT_EQ(images[1].width, 32);
  EXPECT_EQ(images[1].height, 32);
  EXPECT_EQ(images[1].bits, 4);
}

TEST(IconFiles, TodayHoldsOne16ColourImage) {
  const auto images = Directory(ReadAll(kIcons / "TODAY.ICO"));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 32);
  EXPECT_EQ(images[0].height, 32);
  EXPECT_EQ(images[0].bits, 4);
}

TEST(IconFiles, TheCalendarIsTwoWhitePagesWithRedNumbersOnATransparentGround) {
  const cwrun::PixelBuffer icon = cwrun::IconPixels("CALENDAR.ICO");
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  EXPECT_EQ(Alpha(icon, 0, 0), 0);
  EXPECT_EQ(Alpha(icon, 31, 31), 0);
  // White, red, black and gray are more than two colours, so these checks together need the
  // 16-colour image to be the one decoded.
  EXPECT_EQ(Colour(icon, 4, 16), 0xFFFFFFu) << "left page";
  EXPECT_EQ(Colour(icon, 26, 16), 0xFFFFFFu) << "right page";
  EXPECT_EQ(Colour(icon, 7, 10), 0xFF0000u) << "the 1";
  EXPECT_EQ(Colour(icon, 21, 15), 0xFF0000u) << "the 2";
  EXPECT_EQ(Colour(icon, 6, 18), 0x000000u) << "a bar";
  EXPECT_EQ(Colour(icon, 30, 20), 0x808080u) << "shadow on the right";
  EXPECT_EQ(Colour(icon, 16, 27), 0x808080u) << "shadow below";
  EXPECT_EQ(Alpha(icon, 30, 4), 0) << "the shadow is offset from the top";
}

TEST(IconFiles, TheMarkerIsACardWithAWindowAndAShadow) {
  const cwrun::PixelBuffer icon = cwrun::IconPixels("TODAY.ICO");
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  for (int x = 0; x < 18; ++x) {
    EXPECT_EQ(Colour(icon, x, 0), 0u) << "top outline at " << x;
    EXPECT_EQ(Colour(icon, x, 18), 0u) << "bottom outline at " << x;
  }
  for (int y = 0; y < 19; ++y) {
    EXPECT_EQ(Colour(icon, 0, y), 0u) << "left outline at " << y;
    EXPECT_EQ(Colour(icon, 17, y), 0u) << "right outline at " << y;
  }
  int window = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 18; ++x)
      if (y < 19 && Alpha(icon, x, y) == 0) ++window;
  // The transparent hole spans columns 2 to 9 and rows 3 to 15, 8 by 13 = 104 pixels; the next two
  // checks sample opposite corners.
  EXPECT_EQ(window, 8 * 13);
  EXPECT_EQ(Alpha(icon, 2, 3), 0);
  EXPECT_EQ(Alpha(icon, 9, 15), 0);
  EXPECT_EQ(Colour(icon, 1, 2), 0xFFFFFFu);
  EXPECT_EQ(Colour(icon, 10, 3), 0xFFFFFFu);
  EXPECT_EQ(Colour(icon, 19, 2), 0xC0C0C0u);
  EXPECT_EQ(Colour(icon, 2, 20), 0xC0C0C0u);
  EXPECT_EQ(Alpha(icon, 18, 1), 0);
  EXPECT_EQ(Alpha(icon, 1, 19), 0);
  // The shadow ends at column 19 and row 20, so everything beyond is transparent.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x >= 20 || y >= 21) {
        EXPECT_EQ(Alpha(icon, x, y), 0) << x << "," << y;
      }
}

TEST(IconFiles, AnUnknownOrUnsafeNameGivesNoImage) {
  // The third name leads back to a real icon from within the icons directory, so it must be
  // refused for its form, not for a missing file.
  for (const char* name : {"NOSUCH.ICO", "", "../icons/TODAY.ICO", "/etc/passwd"})
    EXPECT_EQ(cwrun::IconPixels(name).width, 0) << name;
}

TEST(IconFiles, TheKeptFilesAreWhatTheirPixelMapsWrite) {
  // The build writes fresh copies from the maps; without them there is nothing to compare.
  const auto built = std::filesystem::path(VELDRIN_BINARY_DIR) / "resources" / "icons";
  for (const char* name : {"CALENDAR.ICO", "TODAY.ICO"}) {
    if (!std::filesystem::exists(built / name)) GTEST_SKIP() << "the build has not written " << name;
    EXPECT_EQ(ReadAll(built / name), ReadAll(kIcons / name)) << name << " differs from its pixel map";
  }
}

}  // namespace
}  // namespace screen_test

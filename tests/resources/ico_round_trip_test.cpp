// The icon format: what the library's writer stores, the runtime's reader
// gives back pixel for pixel; it decodes the one image drawn, and bytes that
// are not a whole icon of this format are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/icons/ico_writer.h"
#include "runtime/render/icons/ico_reader.h"

namespace cwrun::testing {
namespace {

// Encodes test images with EncodeIcon, reads the bytes back with DecodeIcon, DecodeIconImage or
// ChooseIconImage, and compares the outcome with the source image. Pattern makes the images as
// 0xAARRGGBB pixels, with 0 for a transparent one. The refusal tests for the reader patch or
// shorten copies of the two-image file from Valid() and expect a failed result. The patches write
// at fixed offsets (a 6-byte header, 16-byte entries, then bitmaps), so they hold only while the
// writer keeps that layout.
constexpr uint32_t kClear = 0;
constexpr uint32_t kBlackPixel = 0xFF000000u, kWhitePixel = 0xFFFFFFFFu;
constexpr uint32_t kRedPixel = 0xFFFF0000u, kTealPixel = 0xFF008080u, kSilverPixel = 0xFFC0C0C0u;

// A pattern that reaches every colour of its depth and the transparent bit,
// so that a pixel read from its neighbour's bits shows.
IconImage Pattern(int width, int height, int bits) {
  // A depth of 1 gets three colours and any other depth gets thirteen, so Pattern only makes
  // images the writer accepts when the depth is 1 or 4.
  const std::vector<uint32_t> colours = bits == 1
      ? std::vector<uint32_t>{kBlackPixel, kWhitePixel, kClear}
      : std::vector<uint32_t>{kBlackPixel, kWhitePixel, kClear, kRedPixel, kTealPixel, kSilverPixel, 0xFF800000u,
                              0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu, 0xFF808080u};
  IconImage image{width, height, bits, {}};
  // Pixels are stored row by row, so (x, y) lands at index y * width + x. The colour steps by 7 +
  // y along a row, which makes neighbouring rows differ: at depth 4, pixel (1, 0) takes index 7
  // and (1, 1) takes 11.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(colours[(x * 7 + y * 3 + x * y) % colours.size()]);
  return image;
}

struct Shape {
  int width, height, bits;
};

TEST(IcoImage, WhatIsWrittenReadsBackPixelForPixel) {
  // Widths that end a row inside a byte, on a byte and on the 32-bit padding.
  const Shape shapes[] = {{1, 1, 1}, {7, 3, 1}, {8, 8, 1}, {33, 2, 1}, {32, 32, 4}, {1, 5, 4},
                          {3, 1, 4}, {9, 9, 4}, {256, 256, 4}, {256, 1, 1}, {5, 256, 4}};
  // At 1 bit, 7 pixels end inside a byte, 8 end on one, and 33 need five bytes that are padded to
  // eight; at 4 bits, 32 pixels fill 16 bytes with no padding.
  for (const Shape& shape : shapes) {
    const IconImage image = Pattern(shape.width, shape.height, shape.bits);
    const auto bytes = EncodeIcon({image});
    ASSERT_TRUE(bytes) << bytes.Reason();
    const auto read = DecodeIcon(bytes.Value().data(), bytes.Value().size());
    ASSERT_TRUE(read) << shape.width << "x" << shape.height << ": " << read.Reason();
    EXPECT_EQ(read.Value().width, shape.width);
    EXPECT_EQ(read.Value().height, shape.height);
    EXPECT_EQ(read.Value().bits, shape.bits);
    EXPECT_EQ(read.Value().pixels, image.pixels) << shape.width << "x" << shape.height << "x" << shape.bits;
  }
}

// The three images differ in size, so a mixed-up index shows at once in the pixels. Depth outranks
// position in the choice: the 1-bit image comes first, yet index 1 is chosen, and the later 4-bit
// image does not replace it.
TEST(IcoImage, SeveralImagesKeepTheirOrderAndTheRichestIsDrawn) {
  const IconImage images[] = {Pattern(16, 16, 1), Pattern(32, 32, 4), Pattern(24, 24, 4)};
  const auto bytes = EncodeIcon({images[0], images[1], images[2]});
  ASSERT_TRUE(bytes);
  for (size_t i = 0; i < 3; ++i) {
    const auto read = DecodeIconImage(bytes.Value().data(), bytes.Value().size(), i);
    ASSERT_TRUE(read) << i << ": " << read.Reason();
    EXPECT_EQ(read.Value().pixels, images[i].pixels) << i;
  }
  // Indexes run from 0 to 2, so 3 is the first one past the directory and has to fail.
  EXPECT_FALSE(DecodeIconImage(bytes.Value().data(), bytes.Value().size(), 3));
  const auto chosen = ChooseIconImage(bytes.Value().data(), bytes.Value().size());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen.Value(), 1u) << "the first of the 16-colour images";
  const auto drawn = DecodeIcon(bytes.Value().data(), bytes.Value().size());
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn.Value().pixels, images[1].pixels);
}

// Writes the low 16 bits, lowest byte first, as the icon format stores numbers: 2000 (0x07D0)
// becomes D0 07. Neither helper checks bounds; the caller must leave room for the whole value.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 2; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// `count` directory entries that all point at the one bitmap of `image`.
std::vector<uint8_t> ManyEntriesOnOneBitmap(const IconImage& image, size_t count) {
  // A one-image file splits at fixed places: bytes 0 to 5 are the header, 6 to 21 the single
  // entry, and the bitmap runs from 22 to the end.
  const std::vector<uint8_t> one = EncodeIcon({image}).Value();
  const std::vector<uint8_t> entry(one.begin() + 6, one.begin() + 22), bitmap(one.begin() + 22, one.end());
  std::vector<uint8_t> bytes(one.begin(), one.begin() + 6);
  // The count field is 16 bits wide, so a count above 0xFFFF would be cut short here while the
  // loops below still wrote every entry.
  Put16(bytes, 4, static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), entry.begin(), entry.end());
  // Byte 12 of an entry holds the bitmap's offset, which moves as the directory grows: with 2000
  // entries it is 6 + 16 * 2000 = 32006. The copied length stays right because the bitmap itself
  // is unchanged.
  for (size_t i = 0; i < count; ++i) Put32(bytes, 6 + 16 * i + 12, static_cast<uint32_t>(6 + 16 * count));
  bytes.insert(bytes.end(), bitmap.begin(), bitmap.end());
  return bytes;
}

TEST(IcoImage, ADirectoryOfManyEntriesOnOneLargeBitmapIsDecodedOnce) {
  // Of about 48 KB; decoding every entry would make 2,000 images of 256x256.
  const IconImage image = Pattern(256, 256, 1);
  // 0xFFFF is the most entries the count field can state. The entries are identical, so the choice
  // is a tie, and the first one has to win.
  for (size_t count : {size_t{2000}, size_t{0xFFFF}}) {
    const std::vector<uint8_t> bytes = ManyEntriesOnOneBitmap(image, count);
    const auto chosen = ChooseIconImage(bytes.data(), bytes.size());
    ASSERT_TRUE(chosen) << chosen.Reason();
    EXPECT_EQ(chosen.Value(), 0u);
    const auto read = DecodeIcon(bytes.data(), bytes.size());
    ASSERT_TRUE(read) << count << ": " << read.Reason();
    EXPECT_EQ(read.Value().pixels, image.pixels) << count;
    EXPECT_LE(read.Value().pixels.size(), kMostIconPixels);
  }
}

// Each image breaks one rule and is otherwise well formed, so a refusal points at that rule. The
// zero-width image rightly has no pixels, and the 8-bit one has the four that its 2x2 size needs.
TEST(IcoImage, TheWriterRefusesWhatTheFormatCannotHold) {
  IconImage notInPalette = Pattern(4, 4, 4);
  notInPalette.pixels[5] = 0xFF123456u;
  IconImage redInMonochrome = Pattern(4, 4, 1);
  redInMonochrome.pixels[0] = kRedPixel;
  IconImage shortPixels = Pattern(4, 4, 4);
  // Leaves 15 pixels where 4x4 calls for 16.
  shortPixels.pixels.pop_back();
  const std::vector<IconImage> refused[] = {
      {}, {notInPalette}, {redInMonochrome}, {shortPixels}, {Pattern(257, 1, 4)}, {IconImage{0, 1, 4, {}}},
      {IconImage{2, 2, 8, std::vector<uint32_t>(4, kBlackPixel)}},
  };
  for (const auto& images : refused) EXPECT_FALSE(EncodeIcon(images)) << images.size();
}

// The 9x5 image has the greater depth and is therefore the one drawn. The 7x3 image is there so
// that damage to an image that is not drawn can be tested too.
std::vector<uint8_t> Valid() { return EncodeIcon({Pattern(9, 5, 4), Pattern(7, 3, 1)}).Value(); }

// Offsets in the file Valid() writes: the directory, then the first bitmap.
constexpr size_t kFirstEntry = 6, kSecondEntry = 6 + 16, kFirstBitmap = 6 + 2 * 16;

// The lambdas in the table capture nothing, which is what lets them convert to this plain function
// pointer.
struct Damage {
  const char* what;
  void (*apply)(std::vector<uint8_t>&);
};

TEST(IcoImage, DamagedOrForeignBytesAreRefusedWithAReason) {
  // Each patch starts from a fresh Valid() file whose first image is 9x5, with a stored height of
  // 10, twice the real one. That is why 9 serves as the odd height and 0xFFFFFFF6, which is -10,
  // as the negative one.
  const Damage damages[] = {
      {"reserved word set", [](auto& b) { b[0] = 1; }},
      {"a cursor", [](auto& b) { b[2] = 2; }},
      {"no images", [](auto& b) { b[4] = 0; }},
      {"more entries than the file holds", [](auto& b) { b[4] = 200; }},
      {"offset past the end", [](auto& b) { Put32(b, kFirstEntry + 12, b.size() + 1); }},
      {"offset and length wrap around", [](auto& b) {
         // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which lies inside the file, so a bounds
         // check on the plain sum would let this entry through.
         Put32(b, kFirstEntry + 8, 0xFFFFFFF0u);
         Put32(b, kFirstEntry + 12, 0x20);
       }},
      {"length past the end", [](auto& b) { Put32(b, kFirstEntry + 8, b.size()); }},
      {"length shorter than the pixels", [](auto& b) { Put32(b, kFirstEntry + 8, 60); }},
      {"a larger bitmap header", [](auto& b) { Put32(b, kFirstBitmap, 124); }},
      {"zero width", [](auto& b) { Put32(b, kFirstBitmap + 4, 0); }},
      {"width beyond 256", [](auto& b) { Put32(b, kFirstBitmap + 4, 257); }},
      {"negative height", [](auto& b) { Put32(b, kFirstBitmap + 8, 0xFFFFFFF6u); }},
      {"odd doubled height", [](auto& b) { Put32(b, kFirstBitmap + 8, 9); }},
      {"two planes", [](auto& b) { b[kFirstBitmap + 12] = 2; }},
      {"eight bits a pixel", [](auto& b) { b[kFirstBitmap + 14] = 8; }},
      {"compressed", [](auto& b) { Put32(b, kFirstBitmap + 16, 1); }},
      {"a short palette", [](auto& b) { Put32(b, kFirstBitmap + 32, 3); }},
      {"entry size unlike the bitmap's", [](auto& b) { b[kFirstEntry] = 10; }},
      {"entry depth unlike the bitmap's", [](auto& b) { b[kFirstEntry + 6] = 5; }},
      {"an image not drawn lies past the end", [](auto& b) { Put32(b, kSecondEntry + 12, b.size()); }},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bytes = Valid();
    damage.apply(bytes);
    const auto read = DecodeIcon(bytes.data(), bytes.size());
    EXPECT_FALSE(read) << damage.what;
    // Reason() is asked only of a failed result; a file accepted by mistake is already reported
    // above, and the loop goes on to the next damage.
    if (!read) {
      EXPECT_FALSE(read.Reason().empty()) << damage.what;
    }
  }
}

TEST(IcoImage, EveryCutOfAFileIsRefused) {
  const std::vector<uint8_t> bytes = Valid();
  // The whole file has to decode first, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(DecodeIcon(bytes.data(), bytes.size()));
  for (size_t length = 0; length < bytes.size(); ++length) {
    // A copy of exactly that length, so that a read past it is caught by the sanitizer.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    // The second bitmap lies after the first, so the longest cuts still hold the drawn image
    // whole; they are refused because the other image is incomplete.
    EXPECT_FALSE(DecodeIcon(cut.data(), cut.size())) << length;
  }
  // An empty vector's data() may or may not be null, so the null pointer gets a call of its own.
  EXPECT_FALSE(DecodeIcon(nullptr, 0));
}

}  // namespace
}  // namespace cwrun::testing

// Snapshots: what WritePng stores is what was drawn, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "runtime/render/render.h"
#include "tests/support/png_file.h"

namespace screen_test {
namespace {

TEST(PngWriter, StoresEveryPixelAsDrawn) {
  cwrun::PixelBuffer drawn;
  drawn.width = 5;
  drawn.height = 3;
  for (uint32_t i = 0; i < 15; ++i) drawn.pixels.push_back(0xFF000000u | (i * 0x110F07u));
  drawn.pixels[7] = 0xFFFFFFFFu;
  drawn.pixels[8] = 0xFF000000u;
  const auto path = std::filesystem::temp_directory_path() / "veldrin-png-writer.png";
  ASSERT_TRUE(cwrun::WritePng(drawn, path.string()));
  const cwrun::PixelBuffer read = ReadPng(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.pixels, drawn.pixels);
}

TEST(PngWriter, RefusesAnEmptyPictureAndAnUnwritablePath) {
  const cwrun::Status empty = cwrun::WritePng({}, "/tmp/never.png");
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.Reason().find("the picture is empty"), std::string::npos);

  cwrun::PixelBuffer one;
  one.width = one.height = 1;
  one.pixels = {0xFF102030u};
  const cwrun::Status unwritable = cwrun::WritePng(one, "/nonexistent-dir/x.png");
  ASSERT_FALSE(unwritable);
  // The caller names the path: the reason does not say it again.
  EXPECT_EQ(unwritable.Reason(), "'/nonexistent-dir' does not exist");
}

}  // namespace
}  // namespace screen_test

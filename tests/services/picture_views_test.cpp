// Formatting into a view gives what formatting into a new text gives.
#include <gtest/gtest.h>

#include <string>

#include "runtime/services/dates.h"
#include "runtime/services/pictures.h"

namespace cwrun {
namespace {

// Accepted and refused pictures are mixed, since both routes must also agree on refused ones. The
// last entry has an explicit length to keep the bytes after its zero.
constexpr std::string_view kPictures[] = {"n4", "n2", "N1", "s2", "s2b", "s15", "@s3", "d1", "d5.", "d9-",
                                          "D3", "D4", "", "x", "n0", "s123456789", "s2 ",
                                          std::string_view("n4\0zz", 5)};

TEST(PictureViews, NumbersMatchTheirFormattedTexts) {
  // INT32_MIN has no positive counterpart in 32 bits, which makes it the edge case for printing
  // the sign.
  const int32_t values[] = {0, 7, 42, 2026, -5, 12345, INT32_MIN, INT32_MAX, MakeDate(12, 22, 2026)};
  for (const std::string_view written : kPictures)
    for (const int32_t value : values) {
      // Old content in the scratch text must not show up in the result.
      std::string scratch = "left over";
      const ParsedPicture picture = ParsePicture(written);
      EXPECT_EQ(FormatNumberView(value, picture, scratch), FormatNumber(value, written)) << written << " " << value;
    }
}

TEST(PictureViews, TextsMatchTheirFormattedTexts) {
  // Padded digits, plain words and an empty text exercise number, date and text pictures alike.
  const std::string_view texts[] = {"", " 7", "31", "September, 2026     ", "  -12", "abc", "0739411"};
  for (const std::string_view written : kPictures)
    for (const std::string_view text : texts) {
      std::string scratch = "left over";
      const ParsedPicture picture = ParsePicture(written);
      EXPECT_EQ(FormatTextView(text, picture, scratch), FormatText(text, written)) << written << " '" << text << "'";
    }
}

}  // namespace
}  // namespace cwrun

// Writes an ICO file from a text pixel map: a legend of "colour C R G B" (or
// "colour C transparent") lines, then one or more "image W H BITS" blocks of
// H rows of W characters. BITS is 1 (black and white) or 4 (the 16 standard
// colours).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/icons/ico_writer.h"
#include "runtime/base/result.h"

namespace {

using cwrun::Failure;
using cwrun::Result;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Symbols are looked up only after the whole map is read, so a colour line that names a symbol
// again changes the images above it too.
struct Legend {
  std::map<char, Rgb> colours;
  char transparent = 0;
};

struct PixelMap {
  int width = 0, height = 0, bits = 0;
  std::vector<std::string> rows;
};

struct IconSource {
  Legend legend;
  std::vector<PixelMap> images;
};

std::string AtLine(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Reads the map line by line in two states: while the latest image still lacks rows, a line is
// pixels; otherwise it is a legend line, an image line, a blank or a remark. The first error ends
// the reading with its line number.
Result<IconSource> ParseIconSource(std::istream& in) {
  IconSource source;
  std::string text;
  int line = 0;
  PixelMap* open = nullptr;
  while (std::getline(in, text)) {
    ++line;
    // This test comes before the one for blanks and '#', because inside an image '#' may be a
    // legend symbol and an empty line is a row of the wrong width.
    if (open && static_cast<int>(open->rows.size()) < open->height) {
      if (static_cast<int>(text.size()) != open->width)
        return Failure(AtLine(line, "a row must have " + std::to_string(open->width) + " pixels"));
      // A symbol has to be in the legend before the first row that uses it.
      for (char c : text)
        if (c != source.legend.transparent && !source.legend.colours.count(c))
          return Failure(AtLine(line, std::string("pixel '") + c + "' is not in the legend"));
      open->rows.push_back(text);
      continue;
    }
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string keyword;
    words >> keyword;
    if (keyword == "colour") {
      std::string symbol, first;
      words >> symbol >> first;
      if (symbol.size() != 1) return Failure(AtLine(line, "a colour is named by one character"));
      if (first == "transparent") {
        source.legend.transparent = symbol[0];
        continue;
      }
      // A number missing from the end of the line leaves its -1 in place, which the range check
      // then refuses.
      int red = -1, green = -1, blue = -1;
      std::istringstream(first) >> red;
      words >> green >> blue;
      if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
        return Failure(AtLine(line, "a colour needs red, green and blue from 0 to 255"));
      source.legend.colours[symbol[0]] = {uint8_t(red), uint8_t(green), uint8_t(blue)};
    } else if (keyword == "image") {
      PixelMap map;
      words >> map.width >> map.height >> map.bits;
      if (map.width < 1 || map.width > 256 || map.height < 1 || map.height > 256 || (map.bits != 1 && map.bits != 4))
        return Failure(AtLine(line, "an image is 1 to 256 pixels wide and high, with 1 or 4 bits"));
      source.images.push_back(map);
      // Adding an image can move the vector's elements, so the pointer is taken afresh after each
      // one.
      open = &source.images.back();
    } else {
      return Failure(AtLine(line, "unknown keyword '" + keyword + "'"));
    }
  }
  if (source.images.empty()) return Failure("no image");
  // Only the last image can be short of rows: for an earlier one, the next image line would have
  // been read as a row.
  if (static_cast<int>(source.images.back().rows.size()) < source.images.back().height)
    return Failure("the last image has too few rows");
  return source;
}

// The map's images in the icon format's terms.
std::vector<cwrun::IconImage> IconImagesOf(const IconSource& source) {
  std::vector<cwrun::IconImage> images;
  for (const auto& map : source.images) {
    cwrun::IconImage image{map.width, map.height, map.bits, {}};
    for (const auto& row : map.rows)
      for (char symbol : row) {
        // Tested before the colours, so a symbol that is both transparent and coloured comes out
        // transparent. The 0 has alpha 0, which the encoder turns into a set mask bit.
        if (symbol == source.legend.transparent) {
          image.pixels.push_back(0);
          continue;
        }
        const Rgb colour = source.legend.colours.at(symbol);
        // The colour 128 0 0 becomes 0xFF800000: full alpha, then red, green and blue.
        image.pixels.push_back(0xFF000000u | uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue);
      }
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_icon MAP.txt OUT.ICO\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "write_icon: cannot read " << argv[1] << "\n";
    return 1;
  }
  auto source = ParseIconSource(in);
  if (!source) {
    std::cerr << "write_icon: " << argv[1] << ": " << source.Reason() << "\n";
    return 1;
  }
  // The parser accepts any red, green and blue from 0 to 255, so a colour such as 10 20 30 is
  // refused only here, without a line number.
  auto icon = cwrun::EncodeIcon(IconImagesOf(source.Value()));
  if (!icon) {
    std::cerr << "write_icon: " << argv[1] << ": " << icon.Reason() << "\n";
    return 1;
  }
  // Opened only once the icon is complete, so a faulty map leaves an existing output file as it
  // was.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(icon.Value().data()), static_cast<std::streamsize>(icon.Value().size()));
  // An output file that could not be opened is noticed here too, as the stream stays in its failed
  // state through the write.
  if (!out.flush()) {
    std::cerr << "write_icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

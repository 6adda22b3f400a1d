// Writes an ICO file from a text pixel map: a legend of "colour C R G B" (or
// "colour C transparent") lines, then one or more "image W H BITS" blocks of
// H rows of W characters. BITS is 1 (black and white) or 4 (the 16 standard
// colours); each image is stored as a bottom-up bitmap with its AND mask.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/base/result.h"

namespace {

using cwrun::Failure;
using cwrun::Result;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr std::array<Rgb, 2> kMonochrome = {{{0, 0, 0}, {255, 255, 255}}};
constexpr std::array<Rgb, 16> kStandard16 = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
    {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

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

Result<IconSource> ParseIconSource(std::istream& in) {
  IconSource source;
  std::string text;
  int line = 0;
  PixelMap* open = nullptr;
  while (std::getline(in, text)) {
    ++line;
    if (open && static_cast<int>(open->rows.size()) < open->height) {
      if (static_cast<int>(text.size()) != open->width)
        return Failure(AtLine(line, "a row must have " + std::to_string(open->width) + " pixels"));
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
      open = &source.images.back();
    } else {
      return Failure(AtLine(line, "unknown keyword '" + keyword + "'"));
    }
  }
  if (source.images.empty()) return Failure("no image");
  if (static_cast<int>(source.images.back().rows.size()) < source.images.back().height)
    return Failure("the last image has too few rows");
  return source;
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

Result<std::vector<uint8_t>> EncodeImage(const PixelMap& map, const Legend& legend) {
  const Rgb* palette = map.bits == 1 ? kMonochrome.data() : kStandard16.data();
  const int paletteSize = 1 << map.bits;
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, map.width);
  Put32(out, map.height * 2);  // the colour bitmap and the mask
  Put16(out, 1);
  Put16(out, map.bits);
  Put32(out, 0);
  Put32(out, (RowBytes(map.width, map.bits) + RowBytes(map.width, 1)) * map.height);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int i = 0; i < paletteSize; ++i) {
    out.push_back(palette[i].blue);
    out.push_back(palette[i].green);
    out.push_back(palette[i].red);
    out.push_back(0);
  }
  std::vector<uint8_t> colours, mask;
  for (int y = map.height - 1; y >= 0; --y) {
    std::vector<uint8_t> colourRow(RowBytes(map.width, map.bits)), maskRow(RowBytes(map.width, 1));
    for (int x = 0; x < map.width; ++x) {
      const char symbol = map.rows[y][x];
      int index = 0;  // transparent pixels are black under a set mask bit
      if (symbol == legend.transparent) {
        maskRow[x / 8] |= 0x80 >> (x % 8);
      } else {
        const Rgb colour = legend.colours.at(symbol);
        index = -1;
        for (int i = 0; i < paletteSize; ++i)
          if (palette[i] == colour) index = i;
        if (index < 0)
          return Failure(std::string("colour '") + symbol + "' is not among the " + std::to_string(paletteSize) +
                         " colours of a " + std::to_string(map.bits) + "-bit image");
      }
      if (map.bits == 1) colourRow[x / 8] |= index << (7 - x % 8);
      else colourRow[x / 2] |= index << (x % 2 ? 0 : 4);
    }
    colours.insert(colours.end(), colourRow.begin(), colourRow.end());
    mask.insert(mask.end(), maskRow.begin(), maskRow.end());
  }
  out.insert(out.end(), colours.begin(), colours.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

Result<std::vector<uint8_t>> EncodeIcon(const IconSource& source) {
  std::vector<std::vector<uint8_t>> images;
  for (const auto& map : source.images) {
    auto image = EncodeImage(map, source.legend);
    if (!image) return Failure(image.Reason());
    images.push_back(std::move(image).Value());
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, images.size());
  uint32_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const PixelMap& map = source.images[i];
    out.push_back(map.width == 256 ? 0 : map.width);
    out.push_back(map.height == 256 ? 0 : map.height);
    out.push_back(map.bits == 1 ? 2 : 16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, map.bits);
    Put32(out, images[i].size());
    Put32(out, offset);
    offset += images[i].size();
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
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
  auto icon = EncodeIcon(source.Value());
  if (!icon) {
    std::cerr << "write_icon: " << argv[1] << ": " << icon.Reason() << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(icon.Value().data()), static_cast<std::streamsize>(icon.Value().size()));
  if (!out.flush()) {
    std::cerr << "write_icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

/*
 * Turns a short picture text into a ParsedPicture and shows dates, numbers and texts under it.
 * ParsePicture trims the text, picks a parser by its letter and gives an Invalid picture for
 * whatever it does not accept whole. The formatting overloads that take a picture text parse it,
 * then call the one for a parsed picture. FormatNumber hands date pictures to ShowDate, and
 * FormatTextView reads a text as a number first when the picture is for dates or numbers.
 */
#include "runtime/services/pictures.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"
#include "runtime/base/text.h"

namespace cwrun {
namespace {

// Counted after the end is trimmed and with the "@" included. It leaves at most 8 digits after the
// letter, so a width fits uint32_t.
constexpr size_t kMaxPictureLength = 9;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The values pick the row of kOrders in NumericDate, so both must keep the same order.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

using Picture = ParsedPicture;

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; }

// Any visible character that cannot be read as part of the picture.
constexpr bool IsSeparator(char c) {
  // As unsigned char, bytes from 0x80 up compare above the blank and count as separators, even
  // where char is signed.
  const auto byte = static_cast<unsigned char>(c);
  return byte > ' ' && byte != 0x7F && !IsDigit(c) && !IsLetter(c);
}

// A width of one or more digits without a leading zero; consumes them.
size_t ReadWidth(std::string_view& rest) {
  // 0 means that no width was read; refusing a leading zero keeps that clear, as no accepted width
  // is 0.
  if (rest.empty() || !IsDigit(rest.front()) || rest.front() == '0') return 0;
  size_t width = 0;
  while (!rest.empty() && IsDigit(rest.front())) {
    width = width * 10 + static_cast<size_t>(rest.front() - '0');
    rest.remove_prefix(1);
  }
  return width;
}

// The picture starts Invalid and its kind is set last, so each early return refuses the text.
// After the letter, "5." gives day, month and year with dots and "5" keeps the default "/", while
// "3/" and "5--" are refused.
Picture ParseDatePicture(std::string_view rest) {
  Picture picture;
  if (rest.empty()) return picture;
  const char form = rest.front();
  rest.remove_prefix(1);
  if (form == '3' || form == '4') {
    if (!rest.empty()) return picture;
  } else if (form == '1' || form == '5' || form == '9') {
    if (rest.size() > 1 || (rest.size() == 1 && !IsSeparator(rest.front()))) return picture;
    if (rest.size() == 1) picture.separator = rest.front();
  } else {
    return picture;
  }
  picture.kind = PictureKind::Date;
  picture.dateForm = form;
  return picture;
}

Picture ParseNumberPicture(std::string_view rest) {
  Picture picture;
  const size_t width = ReadWidth(rest);
  // The digits must be all there is: "5" passes, "5b" and "05" do not.
  if (width == 0 || !rest.empty()) return picture;
  picture.kind = PictureKind::Number;
  picture.width = static_cast<uint32_t>(width);  // at most 8 digits
  return picture;
}

// "sNb" shows a blank text as blank, which every text picture here does anyway.
Picture ParseTextPicture(std::string_view rest) {
  Picture picture;
  const size_t width = ReadWidth(rest);
  if (width == 0) return picture;
  if (!rest.empty() && !(rest.size() == 1 && Lower(rest.front()) == 'b')) return picture;
  picture.kind = PictureKind::Text;
  picture.width = static_cast<uint32_t>(width);
  return picture;
}

// A date as it is written, in place: no picture shows more than 18 characters.
class DateText {
 public:
  void Add(char c) { chars_[size_++] = c; }
  void Add(std::string_view text) {
    for (const char c : text) Add(c);
  }
  void AddNumber(int32_t value) {
    const auto written = std::to_chars(chars_ + size_, chars_ + sizeof chars_, value);
    size_ = static_cast<size_t>(written.ptr - chars_);
  }
  // The last two digits, or four; a negative value keeps its sign as printf does.
  void AddDigits(int32_t value, int32_t digits) {
    // The remainder keeps the sign, and the width given to snprintf includes it: -5 is written
    // "-005" with four digits and "-5" with two.
    if (value < 0) {
      char text[8];
      std::snprintf(text, sizeof text, digits == 2 ? "%02d" : "%04d",
                    static_cast<int>(value % (digits == 2 ? 100 : 10000)));
      return Add(std::string_view(text));
    }
    // Goes from the highest place down and fills with zeros: 9 in two digits gives "09". Higher
    // places are dropped, so 12026 in four digits gives "2026".
    for (int32_t place = digits == 2 ? 10 : 1000; place >= 1; place /= 10) Add(static_cast<char>('0' + value / place % 10));
  }
  std::string Text() const { return std::string(chars_, size_); }

 private:
  char chars_[32];
  size_t size_ = 0;
};

std::string LongDate(const CivilDate& civil, bool abbreviated) {
  // Months count from 1 and the table from 0, so the month must be 1 to 12.
  std::string_view month = kMonthNames[static_cast<size_t>(civil.month - 1)];
  if (abbreviated) month = month.substr(0, 3);
  DateText text;
  text.Add(month);
  text.Add(' ');
  text.AddNumber(civil.day);
  text.Add(", ");
  text.AddDigits(civil.year, 4);
  return text.Text();
}

std::string NumericDate(const CivilDate& civil, DateOrder order, char separator) {
  const int32_t parts[3][2] = {{civil.month, 2}, {civil.day, 2}, {civil.year, 4}};
  // Each row lists positions in parts: {2, 0, 1} writes year, month, day, so 30 September 2026
  // becomes "2026/09/30".
  static constexpr int kOrders[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
  const int* positions = kOrders[static_cast<int>(order)];
  DateText text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text.Add(separator);
    text.AddDigits(parts[positions[i]][0], parts[positions[i]][1]);
  }
  return text.Text();
}

std::string ShowDate(StandardDate date, const Picture& picture) {
  if (date == kNoDate) return {};
  const CivilDate civil = CivilOf(date);
  switch (picture.dateForm) {
    case '3': return LongDate(civil, true);
    case '4': return LongDate(civil, false);
    case '1': return NumericDate(civil, DateOrder::MonthDayYear, picture.separator);
    case '5': return NumericDate(civil, DateOrder::DayMonthYear, picture.separator);
    case '9': return NumericDate(civil, DateOrder::YearMonthDay, picture.separator);
  }
  return {};
}

}  // namespace

// Pictures are zero-terminated and may sit in a blank-padded text, so both the
// terminator and trailing blanks end them.
ParsedPicture ParsePicture(std::string_view written) {
  // The zero byte is looked for first, since blanks may stand before it: "d3", two blanks, a zero
  // byte and whatever follows leave "d3".
  size_t end = 0;
  while (end < written.size() && written[end] != '\0') ++end;
  while (end > 0 && written[end - 1] == ' ') --end;
  if (end == 0 || end > kMaxPictureLength) return {};
  written = written.substr(0, end);
  if (written.front() == '@') written.remove_prefix(1);
  if (written.empty()) return {};
  const char letter = Lower(written.front());
  written.remove_prefix(1);
  switch (letter) {
    case 'd': return ParseDatePicture(written);
    case 'n': return ParseNumberPicture(written);
    case 's': return ParseTextPicture(written);
    default: return {};
  }
}

PictureKind KindOfPicture(std::string_view picture) { return ParsePicture(picture).kind; }

// 0 comes back for an Invalid picture alone. Such a picture still shows its value in full, so 0
// does not mean that nothing is shown.
size_t PictureWidth(std::string_view written) {
  const Picture picture = ParsePicture(written);
  switch (picture.kind) {
    case PictureKind::Date:
      if (picture.dateForm == '3') return 12;  // "Sep 30, 2026"
      if (picture.dateForm == '4') return 18;  // "September 30, 2026"
      return 10;                               // "30/09/2026"
    case PictureKind::Number:
    case PictureKind::Text: return picture.width;
    case PictureKind::Invalid: return 0;
  }
  return 0;
}

std::string FormatDate(StandardDate date, std::string_view picture) { return FormatNumber(date, picture); }

std::string FormatNumber(int32_t value, std::string_view written) { return FormatNumber(value, ParsePicture(written)); }

std::string FormatNumber(int32_t value, const ParsedPicture& picture) {
  if (picture.kind == PictureKind::Date) return ShowDate(value, picture);
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  std::string_view text(digits, static_cast<size_t>(written.ptr - digits));
  // The sign counts too: -1234 needs 5 characters and shows "####" under n4.
  if (picture.kind == PictureKind::Number && text.size() > picture.width) return std::string(picture.width, '#');
  // A text picture cuts without a mark: 12345 under s3 shows "123".
  if (picture.kind == PictureKind::Text) text = text.substr(0, picture.width);
  return std::string(text);
}

// Under a date or number picture a text is read as the number it holds.
std::string FormatText(std::string_view text, std::string_view written) { return FormatText(text, ParsePicture(written)); }

std::string FormatText(std::string_view text, const ParsedPicture& picture) {
  std::string scratch;
  return std::string(FormatTextView(text, picture, scratch));
}

std::string_view FormatTextView(std::string_view text, const ParsedPicture& picture, std::string& scratch) {
  switch (picture.kind) {
    case PictureKind::Date:
    // The view points into scratch, so writing to scratch again ends it.
    case PictureKind::Number: return scratch = FormatNumber(TextToNumber(text), picture);
    case PictureKind::Text: return text.substr(0, WindowTextPrefix(text, picture.width));
    case PictureKind::Invalid: return text;
  }
  return {};
}

}  // namespace cwrun

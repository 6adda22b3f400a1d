/*
 * Checks the single JSON line DumpWindow makes of a window: its escapes, its fields and how its
 * text bytes become UTF-8. The tests change an open window through properties, then dump it. The
 * text encoding outlives a window, so the test that switches it goes back to code page 1252 before
 * it checks anything.
 */
#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"
#include "runtime/windows/dump.h"

#include "test_window.h"

namespace cwrun::testing {
namespace {

// Bytes such as 0xE9 keep their value as code point, U+00E9, and take two bytes of UTF-8; 0x80
// stands for U+20AC and takes three.
TEST(Cp1252ToUtf8, ConvertsTheWindowsCharacterSet) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc"},
      {"\xE9", "\xC3\xA9"},          // é
      {"\x80", "\xE2\x82\xAC"},      // €
      {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
      {"\xA0", "\xC2\xA0"},
      {"\xFF", "\xC3\xBF"},
      {"\x81", "\xC2\x81"},          // undefined: keeps its C1 code point
  };
  for (const auto& [cp1252, utf8] : cases) EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
}

TEST_F(WindowTest, DumpIsOneLineOfJson) {
  Window& window = OpenTest();
  SetProperty(0, 0, kPropertyText, "Say \"hi\" \\ now");
  SetProperty(0, 0, kPropertyStatusText, "a\x01" "b\tc");
  SetProperty(0, kDayRegion, kPropertyMarkColour, 0xFF);
  HideControl(kThirdRegion);
  const std::string dump = DumpWindow(window);
  EXPECT_EQ(dump.find('\n'), std::string::npos);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(dump.rfind(R"({"title":"Say \"hi\" \\ now","status":"a\u0001b\u0009c","focus":3,"controls":[)", 0), 0u)
      << dump;
  EXPECT_EQ(dump.substr(dump.size() - 2), "]}");
  const std::vector<std::string> parts = {
      R"({"n":1,"kind":"bound text","visible":true,"enabled":true,"x":10,"y":0,"w":60,"h":8,)",
      R"("text":"September, 2026","colour":-1,"mark":-1})",
      R"({"n":3,"kind":"spin","visible":true,"enabled":true,"x":60,"y":10,"w":30,"h":12,"text":"2026","colour":-1,"mark":-1})",
      R"({"n":6,"kind":"bound text","visible":true,"enabled":true,"x":10,"y":30,"w":8,"h":8,"text":"5","colour":255,"mark":-1})",
      R"({"n":7,"kind":"region","visible":true,"enabled":true,"x":10,"y":30,"w":8,"h":8,"text":"","colour":-1,"mark":255})",
      R"({"n":9,"kind":"region","visible":false,)",
      R"({"n":20,"kind":"button","visible":true,"enabled":true,"x":60,"y":50,"w":25,"h":10,"text":"OK",)",
      "\"text\":\"Caf\xC3\xA9 \\\"Q\\\"\"",
      R"({"n":0,"kind":"text","visible":true,"enabled":true,"x":60,"y":2,"w":16,"h":8,"text":"Year",)",
  };
  for (const std::string& part : parts) EXPECT_NE(dump.find(part), std::string::npos) << part << "\nin " << dump;
}

// A UTF-8 window text is dumped as it stands; a broken sequence as U+FFFD.
TEST_F(WindowTest, AUtf8WindowTextIsDumpedAsItsUtf8) {
  Window& window = OpenTest();
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  SetProperty(0, 0, kPropertyText, "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026");
  // 0xC3 opens a two-byte sequence but "(" cannot continue it: the lone byte becomes EF BF BD and
  // the bracket stays.
  SetProperty(0, 0, kPropertyStatusText, "2026\xE5\xB9\xB4" "12\xE6\x9C\x88 \xC3(");
  const std::string dump = DumpWindow(window);
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
  EXPECT_EQ(dump.rfind("{\"title\":\"\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026\","
                       "\"status\":\"2026\xE5\xB9\xB4" "12\xE6\x9C\x88 \xEF\xBF\xBD(\",",
                       0),
            0u)
      << dump;
  // D0 94, one letter in UTF-8, is read here as two characters, U+00D0 and U+201D.
  EXPECT_EQ(DumpWindow(window).rfind("{\"title\":\"\xC3\x90\xE2\x80\x9D", 0), 0u) << "the same bytes as code page 1252";
}

TEST_F(WindowTest, DumpOfAWindowWithoutTitle) {
  const WindowReference plain = OpenWindow(kModule, kPlainKey, {});
  ASSERT_NE(plain, 0);
  // A missing title is null, a missing status an empty string.
  EXPECT_EQ(DumpWindow(*FindWindow(plain)), R"({"title":null,"status":"","focus":0,"controls":[]})");
}

}  // namespace
}  // namespace cwrun::testing

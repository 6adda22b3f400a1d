// What the window system is given as a window's title: the window's own in
// code page 1252, or the host's original UTF-8 of that same text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/base/window_text.h"
#include "runtime/drivers/screen/frame_presenter.h"
#include "runtime/drivers/screen/window_system_title.h"
#include "runtime/windows/window_model.h"

namespace cwrun {
namespace {

TEST(WindowTitles, TheHostsOriginalStandsForTheSameTextOrForNone) {
  struct Case {
    const char* what;
    std::optional<std::string> own;   // code page 1252
    std::optional<std::string> host;  // UTF-8
    // What each form of the title must be. Latin-1 and code page 1252 part at bytes such as 0x80,
    // the euro sign: the first row expects "?" in latin1 and the byte itself in cp1252.
    std::string utf8, latin1, cp1252;
  };
  const Case cases[] = {
      {"no host title", "Caf\xE9 \x80", std::nullopt, "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 ?", "Caf\xE9 \x80"},
      {"what code page 1252 lacks", "???????? ????", "\xD0\x92\xD1\x8B\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x82\xD0\xB5 "
                                                       "\xD0\xB4\xD0\xB0\xD1\x82\xD1\x83",
       "\xD0\x92\xD1\x8B\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x82\xD0\xB5 \xD0\xB4\xD0\xB0\xD1\x82\xD1\x83",
       "???????? ????", "???????? ????"},
      {"a window without a title of its own", std::nullopt, "Frist \xE2\x80\x93 \xCE\xA9", "Frist \xE2\x80\x93 \xCE\xA9",
       "Frist ? ?", "Frist \x96 ?"},
      {"a window the procedure titled otherwise", "Other", "Pick a day", "Other", "Other", "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window window;
    window.title = c.own;
    SetWindowSystemTitle(c.host);
    const WindowTitles titles = TitlesOf(window);
    // The host's title is held outside the window, so it is taken back before the checks, or the
    // next row or test would start with it.
    SetWindowSystemTitle(std::nullopt);
    EXPECT_EQ(titles.utf8, c.utf8);
    EXPECT_EQ(titles.latin1, c.latin1);
    EXPECT_EQ(titles.text, c.cp1252);
  }
}

// With UTF-8 window texts the title is the text itself; Latin-1 keeps what
// it has of it.
TEST(WindowTitles, AUtf8WindowTextIsTheTitleItself) {
  struct Case {
    const char* what;
    std::optional<std::string> own;
    std::optional<std::string> host;
    std::string utf8, latin1;
  };
  const std::string russian = "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026";
  // One "?" stands for each character Latin-1 lacks, not for each byte: the seven Cyrillic letters
  // take fourteen bytes and give seven marks. In the broken sequence \xC3 has no continuation
  // byte, so it becomes U+FFFD, while the "(" after it is kept.
  const Case cases[] = {
      {"Cyrillic", russian, std::nullopt, russian, "??????? 2026"},
      {"Polish and Latin-1", "Grudzie\xC5\x84 \xC3\xA9\xE2\x82\xAC", std::nullopt,
       "Grudzie\xC5\x84 \xC3\xA9\xE2\x82\xAC", "Grudzie? \xE9?"},
      {"Japanese", "2026\xE5\xB9\xB4", std::nullopt, "2026\xE5\xB9\xB4", "2026?"},
      {"a broken sequence", "a\xC3(", std::nullopt, "a\xEF\xBF\xBD(", "a?("},
      {"the host's title, the same text", russian, russian, russian, "??????? 2026"},
      {"the host's title for an untitled window", std::nullopt, "\xE6\x97\xA5", "\xE6\x97\xA5", "?"},
      {"a window the procedure titled otherwise", "\xE6\x97\xA5", russian, "\xE6\x97\xA5", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window window;
    window.title = c.own;
    SetWindowSystemTitle(c.host);
    SetWindowTextEncoding(WindowTextEncoding::Utf8);
    const WindowTitles titles = TitlesOf(window);
    // Both settings outlive the window; the tests that expect code page 1252 depend on this one
    // being put back.
    SetWindowTextEncoding(WindowTextEncoding::Cp1252);
    SetWindowSystemTitle(std::nullopt);
    EXPECT_EQ(titles.utf8, c.utf8);
    EXPECT_EQ(titles.latin1, c.latin1);
    // The text form is the window's bytes unrepaired, so the broken sequence stays "a\xC3(" here
    // although utf8 has the replacement character.
    EXPECT_EQ(titles.text, c.own.value_or(c.host.value_or("")));
  }
}

}  // namespace
}  // namespace cwrun

// The veldrin command's real window on a private X server, driven with
// real X input.
#include <gtest/gtest.h>

#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <memory>
#include <sstream>
#include <thread>

#include "runtime/render/render.h"
#include "tests/drivers/screen/dialog_points.h"
#include "tests/drivers/screen/shared_xvfb.h"
#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

// The year of the date a --report run printed.
std::optional<int> ChosenYear(const std::string& output) {
  const auto found = output.find("date=");
  if (found == std::string::npos) return std::nullopt;
  return std::atoi(output.c_str() + found + 5);
}

// Drives the dialog with real keys, clicks, wheel notches, close requests and signals, and judges
// it by exit status and printed report. The usual path is Start, then FocusedWindow to wait for
// the command's own window, then xdotool input, then Finish, and only then Output. Status 0 goes
// with a chosen date, 1 with none, and 128 plus the signal number with a signal. All tests share
// one server, so each run has to end its dialog before the next begins. In the key tables, keys
// are xdotool key names separated by spaces, and output is a part the report must contain.
struct KeysCase {
  const char* keys;
  int status;
  const char* output;
};

class ScreenWindow : public SharedXvfbTest {
 protected:

  // Scale 1 is forced because PixelOf is given no scale: its points match the window only at that
  // size. The --report option makes the command print the result= and date= lines that the tests
  // search for.
  std::unique_ptr<RunningCommand> Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    arguments.insert(arguments.end(), {"--scale", "1", "--report"});
    return std::make_unique<RunningCommand>(*session_, arguments);
  }

  // Each case's keys typed into a fresh CALENDAR; the command's status and a part of its report.
  template <size_t N>
  void ExpectKeysEndWith(const KeysCase (&cases)[N]) {
    // A failed ASSERT leaves only this helper, skipping the remaining cases, and the calling test
    // runs on. The tests therefore call it as their last step.
    for (const KeysCase& c : cases) {
      SCOPED_TRACE(c.keys);
      auto command = Start({"calendar", "--date", "2026-12-22"});
      // xdotool key without a window types into whatever has the focus, so no key may be sent
      // before the command's window has it.
      ASSERT_NE(FocusedWindow(*session_, "Calendar", command->Pid()), 0u);
      ASSERT_TRUE(session_->Xdotool(std::string("key --delay 30 ") + c.keys));
      EXPECT_EQ(command->Finish(), c.status);
      EXPECT_NE(command->Output().find(c.output), std::string::npos) << command->Output();
    }
  }

  // The point is relative to the window, not to the screen. Repeated clicks follow 60 ms apart,
  // close enough for a count of 2 to act as a double click. As in the helper above, a failed
  // ASSERT here returns to the test without stopping it.
  void Click(unsigned long window, std::pair<int, int> at, int count) {
    const std::string id = std::to_string(window);
    ASSERT_TRUE(session_->Xdotool("mousemove --window " + id + " " + std::to_string(at.first) + " " +
                                  std::to_string(at.second)));
    ASSERT_TRUE(session_->Xdotool("click --repeat " + std::to_string(count) + " --delay 60 1"));
  }

};

TEST_F(ScreenWindow, KeysMoveTheSelectionAndEnterChooses) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u) << "the window never appeared";
  // The selection goes from the 22nd to the 23rd, the 24th and back to the 23rd, so both
  // directions must work for the expected date to come out.
  ASSERT_TRUE(session_->Xdotool("key --delay 30 Right Right Left Return"));
  EXPECT_EQ(command->Finish(), 0);
  EXPECT_NE(command->Output().find("date=2026-12-23\n"), std::string::npos) << command->Output();
}

TEST_F(ScreenWindow, TheWindowStandsWhereItsDefinitionPlacesIt) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  const auto geometry = WindowGeometry(*session_, window);
  ASSERT_TRUE(geometry);
  const auto corner = PixelOf(kCalendarFont, 137, 66);
  const auto size = PixelOf(kCalendarFont, 129, 83);
  EXPECT_EQ(geometry->x, corner.first);
  EXPECT_EQ(geometry->y, corner.second);
  EXPECT_EQ(geometry->width, size.first);
  // The definition's 83 units cover the controls only, so the height has just a lower bound while
  // the width must match exactly.
  EXPECT_GT(geometry->height, size.second) << "the status bar lies below the controls";
  ASSERT_TRUE(session_->Xdotool("key Escape"));
  EXPECT_EQ(command->Finish(), 1);
}

// Tab goes from the year spin to the month spin, OK and Today.
TEST_F(ScreenWindow, SpaceAndEnterPressTheFocusedButton) {
  // Right first moves the day to the 23rd, which tells a working selection from the untouched
  // 22nd. Two Tabs reach OK and three reach Today; pressing Today leaves the dialog open, so an
  // Escape must follow to end it with status 1. A fourth Tab wraps round to the year spin, where
  // Return acts as OK.
  const KeysCase cases[] = {
      {"Right Tab Tab space", 0, "date=2026-12-23\n"},               // OK
      {"Right Tab Tab Tab Return Escape", 1, "result=0\n"},          // Today, then nothing chosen
      {"Right Tab Tab Tab Tab Return", 0, "date=2026-12-23\n"},      // back on the spin: the default button
  };
  ExpectKeysEndWith(cases);
}

// Shift+Tab walks the Tab order backward: from the year spin round to Today.
TEST_F(ScreenWindow, ShiftTabMovesTheFocusBackward) {
  // In the second row two Tabs reach OK and shift+Tab steps back to the month spin, where Return
  // chooses the 23rd. The Escape behind it matters only if the focus went on to Today instead:
  // Return would then leave the dialog open, and Escape would end it with status 1 rather than let
  // the test wait.
  const KeysCase cases[] = {
      {"Right shift+Tab Return Escape", 1, "result=0\n"},                // Today, then nothing chosen
      {"Right Tab Tab shift+Tab Return Escape", 0, "date=2026-12-23\n"},  // back on the month spin: OK
  };
  ExpectKeysEndWith(cases);
}

// One press of each half of a year spin's arrows, and one notch of the wheel
// each way over it, then Enter: each dialog's own direction rule, exactly.
TEST_F(ScreenWindow, EachSpinArrowAndWheelNotchStepsTheYearOnce) {
  struct Case {
    const char* dialog;
    const cwrun::Font* font;
    double x, y;          // dialog units
    const char* input;    // xdotool's button: 1 a press, 4 the wheel up, 5 down
    const char* output;
  };
  // CALWINDOW's year spin: x 91..120, y 13..26, arrows from x 112; the down arrow raises the year.
  // LABEL's: x 91..118, y 19..27, arrows from x 110; the up arrow raises it.
  const Case cases[] = {
      {"calendar", &kCalendarFont, 116, 15.5, "1", "date=2025-12-22\n"},
      {"calendar", &kCalendarFont, 116, 23.5, "1", "date=2027-12-22\n"},
      {"calendar", &kCalendarFont, 100, 19, "4", "date=2025-12-22\n"},
      {"calendar", &kCalendarFont, 100, 19, "5", "date=2027-12-22\n"},
      {"calendar", &kCalendarFont, 40, 40, "4", "date=2026-12-22\n"},  // over the days: nothing
      {"calendar1", &kRegionalFont, 114, 20.5, "1", "date=2027-12-22\n"},
      {"calendar1", &kRegionalFont, 114, 25.5, "1", "date=2025-12-22\n"},
      {"calendar1", &kRegionalFont, 100, 23, "4", "date=2027-12-22\n"},
      {"calendar1", &kRegionalFont, 100, 23, "5", "date=2025-12-22\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " button " + c.input + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    auto command = Start({c.dialog, "--date", "2026-12-22"});
    // The title is left empty because calendar1's window has none; the process id is what singles
    // out the window.
    const unsigned long window = FocusedWindow(*session_, "", command->Pid());
    ASSERT_NE(window, 0u);
    const auto at = PixelOf(*c.font, c.x, c.y);
    ASSERT_TRUE(session_->Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.first) +
                                  " " + std::to_string(at.second)));
    ASSERT_TRUE(session_->Xdotool(std::string("click ") + c.input));
    // Return closes the dialog through its default button, so the report carries the stepped date.
    // Starting from 2026, a press that counted twice would give 2024 or 2028 and fail.
    ASSERT_TRUE(session_->Xdotool("key Return"));
    EXPECT_EQ(command->Finish(), 0);
    EXPECT_NE(command->Output().find(c.output), std::string::npos) << command->Output();
  }
}

TEST_F(ScreenWindow, ADoubleClickOnADayChoosesIt) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  // December 2026 begins on a Tuesday, in cell 3: the 10th is in cell 12.
  const auto [x, y] = CellCentre(12, kCalendarRows);
  // The 1st is in cell 3, so the 10th is nine cells on, 3 + 9 = 12. No key follows: the double
  // click alone must both select the day and close the dialog.
  Click(window, PixelOf(kCalendarFont, x, y), 2);
  EXPECT_EQ(command->Finish(), 0);
  EXPECT_NE(command->Output().find("date=2026-12-10\n"), std::string::npos) << command->Output();
}

TEST_F(ScreenWindow, EscapeChoosesNothing) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  ASSERT_NE(FocusedWindow(*session_, "Calendar", command->Pid()), 0u);
  ASSERT_TRUE(session_->Xdotool("key Escape"));
  EXPECT_EQ(command->Finish(), 1);
  EXPECT_NE(command->Output().find("result=0\n"), std::string::npos) << command->Output();
}

TEST_F(ScreenWindow, TheCloseBoxChoosesNothing) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  // This asks the window to close through the window manager protocol instead of killing its
  // client, so the command can still write its report and exit with status 1, just as after
  // Escape.
  ASSERT_TRUE(session_->RequestClose(window));
  EXPECT_EQ(command->Finish(), 1);
  EXPECT_NE(command->Output().find("result=0\n"), std::string::npos) << command->Output();
}

TEST_F(ScreenWindow, SigintAndSigtermCancelTheDialogAsShellsExpect) {
  struct Case {
    int signal;
    int status;
  };
  // Shells report a process ended by a signal as 128 plus its number: 143 for SIGTERM and 130 for
  // SIGINT. The command is expected to return that itself, after finishing its work.
  for (const Case c : {Case{SIGTERM, 128 + SIGTERM}, Case{SIGINT, 128 + SIGINT}}) {
    const std::filesystem::path snapshot =
        std::filesystem::temp_directory_path() / ("veldrin-signal-" + std::to_string(getpid()) + ".png");
    // A file left from the previous round would pass for a new snapshot, so it is removed first.
    // The process id in the name keeps test processes running side by side apart.
    std::filesystem::remove(snapshot);
    RunningCommand command(*session_, {VELDRIN_COMMAND_PATH, "calendar", "--date", "2026-12-22", "--scale", "1",
                                       "--snapshot", snapshot.string()});
    ASSERT_NE(FocusedWindow(*session_, "Calendar", command.Pid()), 0u);
    ASSERT_EQ(kill(command.Pid(), c.signal), 0);
    EXPECT_EQ(command.Finish(), c.status) << strsignal(c.signal);
    // This command was started directly, without Start and so without --report; hence nothing at
    // all may be printed.
    EXPECT_EQ(command.Output(), "") << strsignal(c.signal);
    // The file is opened only after Finish, when the command has exited and can write no more. The
    // eight bytes compared are the signature that begins every PNG file.
    std::ifstream file(snapshot, std::ios::binary);
    std::string signature(8, '\0');
    EXPECT_TRUE(file.read(signature.data(), 8)) << "no snapshot after " << strsignal(c.signal);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1A\n");
    std::filesystem::remove(snapshot);
  }
  // A report says that nothing was chosen.
  auto command = Start({"calendar", "--date", "2026-12-22"});
  ASSERT_NE(FocusedWindow(*session_, "Calendar", command->Pid()), 0u);
  ASSERT_EQ(kill(command->Pid(), SIGTERM), 0);
  EXPECT_EQ(command->Finish(), 128 + SIGTERM);
  EXPECT_EQ(command->Output(), "result=0\ndate=\n");
}

TEST_F(ScreenWindow, TheTitleFollowsTheHostsTitle) {
  auto command = Start({"calendar", "--date", "2026-12-22", "--title", "Due date"});
  const unsigned long window = FocusedWindow(*session_, "Due date", command->Pid());
  ASSERT_NE(window, 0u) << "no window titled by the host";
  ASSERT_TRUE(session_->Xdotool("key Escape"));
  EXPECT_EQ(command->Finish(), 1);
}

// Both names the window managers read: _NET_WM_NAME in the caller's whole
// UTF-8, WM_NAME in Latin-1, where what Latin-1 lacks becomes '?'.
TEST_F(ScreenWindow, TheTitleReachesBothWindowNamesWhole) {
  struct Case {
    const char* command;
    const char* title;
    const char* netName;
    const char* name;
  };
  const Case cases[] = {
      {"calendar", "Liefertermin f\u00FCr K\u00F6ln \u2013 \u20AC", "Liefertermin f\u00FCr K\u00F6ln \u2013 \u20AC",
       "Liefertermin f\u00FCr K\u00F6ln ? ?"},
      {"calendar", "\u2013", "\u2013", "?"},
      {"calendar", "\u2018Due\u2019 \u201Cdate\u201D\u2026", "\u2018Due\u2019 \u201Cdate\u201D\u2026", "?Due? ?date??"},
      // Outside code page 1252: the dialog holds '?', the window system the text.
      {"calendar", "\u03A9 und \u4E2D", "\u03A9 und \u4E2D", "? und ?"},
      {"calendar", "\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u0434\u0430\u0442\u0443",
       "\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u0434\u0430\u0442\u0443", "???????? ????"},
      // calendar1 draws no title; its window is named all the same.
      {"calendar1", "Lieferung \u2013 \u03A9", "Lieferung \u2013 \u03A9", "Lieferung ? ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.title);
    auto command = Start({c.command, "--date", "2026-12-22", "--title", c.title});
    const unsigned long window = FocusedWindow(*session_, "", command->Pid());
    ASSERT_NE(window, 0u);
    const auto names = session_->Tool("xprop -id " + std::to_string(window) + " _NET_WM_NAME WM_NAME");
    ASSERT_TRUE(names);
    EXPECT_NE(names->find(std::string("_NET_WM_NAME(UTF8_STRING) = \"") + c.netName + "\"\n"), std::string::npos)
        << *names;
    EXPECT_NE(names->find(std::string("WM_NAME(STRING) = \"") + c.name + "\"\n"), std::string::npos) << *names;
    ASSERT_TRUE(session_->Xdotool("key Escape"));
    EXPECT_EQ(command->Finish(), 1);
  }
}

TEST_F(ScreenWindow, HoldingASpinArrowRepeatsIt) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  // The year field's lower arrow raises the year; it lies at the field's right end, lower half.
  const auto at = PixelOf(kCalendarFont, 91 + 29 - 2, 13 + 13 * 3 / 4.0);
  const std::string id = std::to_string(window);
  ASSERT_TRUE(session_->Xdotool("mousemove --window " + id + " " + std::to_string(at.first) + " " +
                                std::to_string(at.second)));
  ASSERT_TRUE(session_->Xdotool("mousedown 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  ASSERT_TRUE(session_->Xdotool("mouseup 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(session_->Xdotool("key Return"));
  EXPECT_EQ(command->Finish(), 0);
  const std::string& output = command->Output();
  const std::optional<int> year = ChosenYear(output);
  ASSERT_TRUE(year) << output;
  EXPECT_GE(*year, 2029) << "one press and at least two repeats: " << output;
}

// A press shorter than the repeat delay steps once; a held press that slides
// onto the other arrow steps no more, that arrow neither.
TEST_F(ScreenWindow, AShortPressStepsOnceAndSlidingOffTheArrowStopsTheRepeat) {
  struct Case {
    const char* what;
    int heldMs, slidMs;  // on the lower arrow, then on the upper one
    int lowest, highest;  // the year chosen
  };
  const Case cases[] = {
      {"a press of 250 ms", 250, 0, 2027, 2027},
      // The press and about three repeats (at 400, 480 and 560 ms), then none.
      {"held 600 ms, then slid onto the upper arrow", 600, 800, 2028, 2031},
  };
  const auto lower = PixelOf(kCalendarFont, 91 + 29 - 2, 13 + 13 * 3 / 4.0);
  const auto upper = PixelOf(kCalendarFont, 91 + 29 - 2, 13 + 13 / 4.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto command = Start({"calendar", "--date", "2026-12-22"});
    const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    const auto moveTo = [&](std::pair<int, int> at) {
      return session_->Xdotool("mousemove --window " + id + " " + std::to_string(at.first) + " " +
                               std::to_string(at.second));
    };
    ASSERT_TRUE(moveTo(lower));
    ASSERT_TRUE(session_->Xdotool("mousedown 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(c.heldMs));
    if (c.slidMs > 0) {
      ASSERT_TRUE(moveTo(upper));
      std::this_thread::sleep_for(std::chrono::milliseconds(c.slidMs));
    }
    ASSERT_TRUE(session_->Xdotool("mouseup 1"));
    ASSERT_TRUE(session_->Xdotool("key Return"));
    EXPECT_EQ(command->Finish(), 0);
    const std::string& output = command->Output();
    const std::optional<int> year = ChosenYear(output);
    ASSERT_TRUE(year) << output;
    EXPECT_GE(*year, c.lowest) << output;
    EXPECT_LE(*year, c.highest) << output;
  }
}

// The keypad's keys themselves, by their keycodes: with Num Lock on they are
// digits, typed into the year; with it off, they move the selection.
TEST_F(ScreenWindow, KeypadDigitsTypeTheYearWithNumLockOn) {
  const auto keymap = session_->Tool("xmodmap -pke");
  ASSERT_TRUE(keymap) << "xmodmap (x11-xserver-utils) failed";
  const auto keycodeOf = [&](const std::string& digitKeysym) {
    std::istringstream lines(*keymap);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string keycode, code, equals, keysym;
      words >> keycode >> code >> equals;
      while (words >> keysym)
        if (keysym == digitKeysym) return code;
    }
    return std::string();
  };
  std::string keys;
  for (const char* digit : {"KP_2", "KP_0", "KP_3", "KP_0"}) {
    const std::string code = keycodeOf(digit);
    ASSERT_FALSE(code.empty()) << digit << " is on no key";
    keys += code + " ";
  }
  struct Case {
    bool numLock;
    const char* date;
  };
  // Off: down a week, nothing, a month on, nothing.
  const Case cases[] = {{false, "date=2027-01-29\n"}, {true, "date=2030-12-22\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numLock ? "Num Lock on" : "Num Lock off");
    auto command = Start({"calendar", "--date", "2026-12-22"});
    ASSERT_NE(FocusedWindow(*session_, "Calendar", command->Pid()), 0u);
    if (c.numLock) {
      ASSERT_TRUE(session_->Xdotool("key Num_Lock"));
    }
    // The lock is the server's, for the tests after this one too: it goes off again.
    ASSERT_TRUE(session_->Xdotool("key --delay 30 " + keys + (c.numLock ? "Num_Lock " : "") + "Return"));
    EXPECT_EQ(command->Finish(), 0);
    EXPECT_NE(command->Output().find(c.date), std::string::npos) << command->Output();
  }
}

// Over the year spin the wheel steps the year, one year a notch.
TEST_F(ScreenWindow, TheWheelStepsTheSpinUnderThePointer) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  const auto at = PixelOf(kCalendarFont, 91 + 10, 13 + 6);
  ASSERT_TRUE(session_->Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.first) + " " +
                                std::to_string(at.second)));
  ASSERT_TRUE(session_->Xdotool("click --repeat 2 --delay 60 4"));
  ASSERT_TRUE(session_->Xdotool("key Return"));
  EXPECT_EQ(command->Finish(), 0);
  const std::string& output = command->Output();
  const std::optional<int> year = ChosenYear(output);
  ASSERT_TRUE(year) << output;
  EXPECT_EQ(std::abs(*year - 2026), 2) << output;
}

TEST_F(ScreenWindow, TheRegionalCalendarTakesAClickAndSelect) {
  auto command = Start({"calendar1", "--date", "2026-12-22"});
  const unsigned long window = FocusedWindow(*session_, "", command->Pid());
  ASSERT_NE(window, 0u) << "the untitled window never appeared";
  const auto [x, y] = CellCentre(12, kRegionalRows);
  // A single click only selects here. The dialog must stay open for the second click, on the
  // button at (103, 58) units, which chooses the 10th.
  Click(window, PixelOf(kRegionalFont, x, y), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // no double click with the next one
  const auto select = PixelOf(kRegionalFont, 91 + 12, 53 + 5);
  Click(window, select, 1);
  EXPECT_EQ(command->Finish(), 0);
  EXPECT_NE(command->Output().find("date=2026-12-10\n"), std::string::npos) << command->Output();
}

// With the German names the week starts on Monday: December 2026's 10th is in
// cell 11 of both grids, and a real double click there chooses it.
TEST_F(ScreenWindow, UnderAMondayFirstWeekADoubleClickChoosesTheDayUnderThePointer) {
  if (!std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / "de_DE.UTF-8" / "LC_TIME"))
    GTEST_SKIP() << "de_DE could not be built";
  const std::vector<std::string> german{"LOCPATH=" VELDRIN_TEST_LOCALE_DIR, "LC_ALL=de_DE.UTF-8", "VELDRIN_NAMES=locale"};
  struct Dialog {
    const char* name;
    const char* title;
    const cwrun::Font* font;
    const int* rows;
  };
  for (const Dialog& dialog : {Dialog{"calendar", "Kalender", &kCalendarFont, kCalendarRows},
                               Dialog{"calendar1", "", &kRegionalFont, kRegionalRows}}) {
    SCOPED_TRACE(dialog.name);
    auto command = std::make_unique<RunningCommand>(
        *session_, std::vector<std::string>{VELDRIN_COMMAND_PATH, dialog.name, "--date", "2026-12-22", "--scale", "1", "--report"},
        german);
    const unsigned long window = FocusedWindow(*session_, dialog.title, command->Pid());
    ASSERT_NE(window, 0u) << "the window never appeared";
    const auto [x, y] = CellCentre(11, dialog.rows);
    Click(window, PixelOf(*dialog.font, x, y), 2);
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    EXPECT_NE(command->Output().find("date=2026-12-10\n"), std::string::npos) << command->Output();
  }
}

}  // namespace
}  // namespace screen_test

// End-to-end runs of the built command: the real library, loaded as the
// command loads it, driven by scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_runner.h"
#include "temporary_directory.h"

namespace veldrin_host_test {
namespace {

// VELDRIN_TODAY is 2026-12-22, a Tuesday, in every run.
constexpr const char* kToday = "739972";

// key Right moves one day on from the fixed today, 739972, so the report shows 739973 and the
// 23rd. The whole output is compared, which also fixes the order of the three lines.
TEST(Command, ReportsTheChosenDateAndTheHandedOverText) {
  const CommandRun run = RunCommand({"calendar", "--events", "key Right; key Enter", "--report"});
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "result=739973\ndate=2026-12-23\nhandover=Dec 23, 2026\n") << Describe(run);
  EXPECT_EQ(run.err, "");
}

TEST(Command, PrintsThePlainDateOrItsFormat) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // key Down moves a week, from the 22nd to the 29th, and key PageDown a month, from 23 December
  // to 23 January. Two days after 27 February 2026 is 1 March, as that year has no leap day. Day
  // number 1 is 0001-01-01, a Monday, and 0 stands for today. In the row with comments, '#' hides
  // the rest of its line, including a second key Right after the semicolon, so two moves count and
  // the result is the 24th. "click 94" chooses without an Enter.
  const std::vector<Case> cases{
      {{"calendar", "--events", "key Right; key Enter"}, "2026-12-23\n"},
      {{"calendar", "--events=key Down\nkey Enter"}, "2026-12-29\n"},
      {{"calendar", "--events", "key Enter", "--format", "%A %d %B %Y"}, "Tuesday 22 December 2026\n"},
      {{"calendar", "--date", "2026-02-27", "--events", "key Right; key Right; key Enter"}, "2026-03-01\n"},
      {{"calendar", "--date", "1", "--events", "key Enter", "--format", "%Y %A"}, "0001 Monday\n"},
      {{"calendar", "--date", "1", "--events", "key Enter", "--format", "%Y-%m-%d"}, "0001-01-01\n"},
      {{"calendar", "--date", "1", "--events", "key Enter"}, "0001-01-01\n"},
      {{"calendar", "--date", "today", "--events", "key Enter"}, "2026-12-22\n"},
      {{"calendar1", "--date=today", "--events", "key Enter"}, "2026-12-22\n"},
      {{"calendar", "--date", "1852-07-04", "--events", "key Enter", "--format", "%d.%m.%Y %a"},
       "04.07.1852 Sun\n"},
      {{"calendar", "--date", "0", "--events", "key Enter"}, "2026-12-22\n"},
      {{"calendar", "--date", "739973", "--events", "key PageDown; key Enter"}, "2027-01-23\n"},
      {{"calendar1", "--events", "key Enter"}, "2026-12-22\n"},
      {{"calendar", "--events", "key Right # a comment; key Right\nkey Right;key Enter # key Esc"}, "2026-12-24\n"},
      {{"calendar1", "--date", "2026-03-04", "--events", "click 94"}, "2026-03-04\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.arguments);
    // The last argument is printed to tell the rows apart, since they share one assertion.
    EXPECT_EQ(run.status, 0) << c.arguments.back() << "\n" << Describe(run);
    EXPECT_EQ(run.out, c.out) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
  }
}

// Leaving the dialog by Esc, close or shutdown, or running out of script, is an ordinary outcome:
// status 1 with both outputs empty. A move before the close does not count as a choice.
TEST(Command, NothingChosenExitsWithOne) {
  for (const char* script : {"key Esc", "close", "", "key Right; close", "shutdown"}) {
    const CommandRun plain = RunCommand({"calendar", "--events", script});
    EXPECT_EQ(plain.status, 1) << script << "\n" << Describe(plain);
    EXPECT_EQ(plain.out, "") << script;
    EXPECT_EQ(plain.err, "") << script;
  }
  const CommandRun report = RunCommand({"calendar", "--events", "key Esc", "--report"});
  EXPECT_EQ(report.status, 1) << Describe(report);
  // With --report a cancelled dialog still prints, with result 0 and an empty date, and there is
  // no handover line.
  EXPECT_EQ(report.out, "result=0\ndate=\n");

  // In calendar1 a click on 53 alone must not choose a date, unlike the click on 94 in the test
  // above.
  const CommandRun regional = RunCommand({"calendar1", "--events", "click 53; close", "--report"});
  EXPECT_EQ(regional.status, 1) << Describe(regional);
  EXPECT_EQ(regional.out, "result=0\ndate=\n");
}

// Each dump step prints one line of JSON at the moment it runs, so two dumps and a report of three
// lines make five. The two dumps must differ because key Right came between them.
TEST(Command, DumpLinesComeBeforeTheReport) {
  const CommandRun run =
      RunCommand({"calendar", "--title", "Deliver on", "--events", "dump; key Right; dump; key Enter", "--report"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  const std::vector<std::string> lines = Lines(run.out);
  // This must be an ASSERT: the lines below are read by index.
  ASSERT_EQ(lines.size(), 5u) << Describe(run);
  EXPECT_TRUE(lines[0].starts_with("{\"title\":\"Deliver on\"")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("{")) << lines[1];
  EXPECT_NE(lines[0], lines[1]);
  EXPECT_EQ(lines[2], "result=739973");
  EXPECT_EQ(lines[3], "date=2026-12-23");
  EXPECT_EQ(lines[4], "handover=Dec 23, 2026");
}

// Each character of --marks belongs to a day, counted from 1, so two blanks and a '+' mark day 3.
TEST(Command, PassesTitleAndMarksAsTheirBytes) {
  // The library works in code page 1252, where 0xE9 is e with an acute accent.
  const CommandRun run = RunCommand({"calendar", "--title", "Caf\xE9", "--marks", "  +", "--events", "dump; key Esc"});
  // The script ends with Esc, so status 1 is the expected result here, and the dump is printed all
  // the same.
  ASSERT_EQ(run.status, 1) << Describe(run);
  EXPECT_TRUE(run.out.starts_with("{\"title\":\"Caf\xC3\xA9\"")) << run.out.substr(0, 40);
  // December 2026 begins on a Tuesday, so day 3 is in the fifth cell, region 55; no other is marked.
  size_t marked = 0;
  for (size_t at = run.out.find("\"mark\":"); at != std::string::npos; at = run.out.find("\"mark\":", at + 1)) {
    // Nine characters are compared: seven for "mark": with its quotes and colon, two for -1, the
    // value of a region without a mark.
    if (run.out.compare(at, 9, "\"mark\":-1") != 0) ++marked;
  }
  EXPECT_EQ(marked, 1u);
  EXPECT_NE(run.out.find("{\"n\":55,\"kind\":\"region\""), std::string::npos);
  const size_t region = run.out.find("{\"n\":55,");
  // Takes the first mark after the start of region 55. The eleven characters include the closing
  // brace, which shows that the number ends at 255.
  EXPECT_EQ(run.out.substr(run.out.find("\"mark\":", region), 11), "\"mark\":255}");

  // An empty title is kept as given, while leaving the option out brings the default "Calendar".
  const CommandRun empty = RunCommand({"calendar", "--title=", "--events", "dump; key Esc"});
  EXPECT_TRUE(empty.out.starts_with("{\"title\":\"\"")) << empty.out.substr(0, 40);
  const CommandRun omitted = RunCommand({"calendar", "--events", "dump; key Esc"});
  EXPECT_TRUE(omitted.out.starts_with("{\"title\":\"Calendar\"")) << omitted.out.substr(0, 40);
}

// calendar1 accepts --title, but the dialog's own title stays null. Comparing the whole output of
// the two runs shows that nothing else in the dump or the date changes either.
TEST(Command, Calendar1TakesATitleForTheWindowSystemAlone) {
  const CommandRun titled = RunCommand({"calendar1", "--title", "Pick a day", "--events", "dump; key Enter"});
  ASSERT_EQ(titled.status, 0) << Describe(titled);
  const CommandRun untitled = RunCommand({"calendar1", "--events", "dump; key Enter"});
  ASSERT_EQ(untitled.status, 0) << Describe(untitled);
  EXPECT_TRUE(titled.out.starts_with("{\"title\":null,")) << titled.out.substr(0, 40);
  EXPECT_EQ(titled.out, untitled.out) << "the dialog shows no title";
}

TEST(Command, ConvertsUtf8TitleAndMarksToTheLibrarysCodePage) {
  // The dump converts back from code page 1252, so a title that arrived whole reads as it was given.
  struct Case {
    std::string title;
    std::string shown;
  };
  // The euro sign and the two quotation marks are 0x80, 0x82 and 0x91 in code page 1252, a range
  // where Latin-1 has control characters, so a Latin-1 conversion would fail these rows. The
  // four-byte emoji has no place in the code page and becomes a single '?'. A lone 0xE9 is not
  // valid UTF-8 and is kept as the byte it is.
  const std::vector<Case> cases{
      {"H\xC3\xA9llo \xE2\x82\xAC", "H\xC3\xA9llo \xE2\x82\xAC"},
      {"\xE2\x80\x9Aquoted\xE2\x80\x98", "\xE2\x80\x9Aquoted\xE2\x80\x98"},
      {"Party \xF0\x9F\x8E\x89", "Party ?"},
      {"Caf\xE9", "Caf\xC3\xA9"},  // not UTF-8: taken as code page 1252
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand({"calendar", "--title", c.title, "--events", "dump; key Esc"});
    ASSERT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(run.out.starts_with("{\"title\":\"" + c.shown + "\"")) << run.out.substr(0, 40);
  }
  // "é+" is two characters: day 2 is marked, not day 3. Day 2 of December 2026 is region 54.
  const CommandRun marks = RunCommand({"calendar", "--marks", "\xC3\xA9+", "--events", "dump; key Esc"});
  ASSERT_EQ(marks.status, 1) << Describe(marks);
  const size_t region = marks.out.find("{\"n\":54,");
  ASSERT_NE(region, std::string::npos);
  EXPECT_EQ(marks.out.substr(marks.out.find("\"mark\":", region), 11), "\"mark\":255}");
  // Counting bytes would give the accented letter two places and move the '+' to day 3, so region
  // 55 must show no mark. Ten characters are enough here, as -1 is one shorter than 255.
  const size_t third = marks.out.find("{\"n\":55,");
  ASSERT_NE(third, std::string::npos);
  EXPECT_EQ(marks.out.substr(marks.out.find("\"mark\":", third), 10), "\"mark\":-1}");
}

// The form is strict: months and days need two digits, nothing may stand before or after the date,
// and a well-formed date must also exist, which rules out 30 February and the year 0.
TEST(Command, RefusesAFixedTodayThatIsNotADate) {
  for (const char* today : {"garbage", "2026-02-30", "2026-2-3", " 2026-12-22", "2026-12-22x", "0000-01-01"}) {
    const CommandRun run = RunCommand({"calendar", "--events", "dump; key Enter"}, {}, {{"VELDRIN_TODAY", today}});
    EXPECT_EQ(run.status, 2) << today << "\n" << Describe(run);
    EXPECT_EQ(run.err, "veldrin: VELDRIN_TODAY must be a date YYYY-MM-DD, not '" + std::string(today) + "'\n");
    EXPECT_EQ(run.out, "") << "the dialog never opened";
  }
  // The escape byte is shown as the text \x1B, so a value echoed in the message cannot send
  // control sequences to the user's terminal.
  const CommandRun control = RunCommand({"calendar", "--events", "key Enter"}, {}, {{"VELDRIN_TODAY", "\x1B[2J"}});
  EXPECT_EQ(control.err, "veldrin: VELDRIN_TODAY must be a date YYYY-MM-DD, not '\\x1B[2J'\n");

  // Empty is unset: today comes from the clock.
  for (const std::optional<std::string>& today : {std::optional<std::string>(""), std::optional<std::string>()}) {
    // The nullopt setting takes away the date that the runner sets by default; the empty string
    // replaces it.
    const CommandRun run = RunCommand({"calendar", "--events", "key Enter"}, {}, {{"VELDRIN_TODAY", today}});
    EXPECT_EQ(run.status, 0) << Describe(run);
    // The day is the machine's own, so the test can check only the length: ten characters of
    // YYYY-MM-DD and the newline.
    EXPECT_EQ(run.out.size(), 11u) << Describe(run);
    EXPECT_EQ(run.err, "");
  }
}

// The rules depend on where the path comes from. A file named by --ini must exist; one named by
// VELDRIN_INI or found under XDG_CONFIG_HOME may be absent. Whichever way it is named, something
// that exists but cannot be read as a regular file is an error.
TEST(Command, RefusesAnInitialisationFileThatIsNotARegularReadableFile) {
  TemporaryDirectory directory;
  // A plain open of a FIFO for reading waits until a writer comes, and none does here, so a
  // command that opened it that way would hang until the runner's time limit.
  const std::string fifo = directory.PathOf("pipe.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string good = directory.File("good.ini", "[Intl]\niDate=1\n");
  const std::string link = directory.PathOf("link.ini");
  std::filesystem::create_symlink(good, link);
  const std::string dangling = directory.PathOf("dangling.ini");
  std::filesystem::create_symlink(directory.PathOf("gone.ini"), dangling);
  // A link to itself can never be resolved; following it fails with ELOOP.
  const std::string loop = directory.PathOf("loop.ini");
  std::filesystem::create_symlink(loop, loop);
  // The default file under XDG_CONFIG_HOME, as a link loop and as a directory.
  const std::string loopHome = directory.PathOf("loop-home");
  std::filesystem::create_directories(loopHome + "/veldrin");
  std::filesystem::create_symlink(loopHome + "/veldrin/win.ini", loopHome + "/veldrin/win.ini");
  const std::string directoryHome = directory.PathOf("directory-home");
  std::filesystem::create_directories(directoryHome + "/veldrin/win.ini");
  // This message comes from strerror because its wording differs between C libraries.
  const std::string loopMessage = std::string(": ") + std::strerror(ELOOP);

  struct Case {
    std::vector<std::string> arguments;
    Environment environment;
    std::string err;
  };
  // /proc/self/mem counts as a regular file, but reading it from the start fails, so that row
  // covers an error met only when reading. The rows for the default file remove VELDRIN_INI, since
  // the runner otherwise sets it and XDG_CONFIG_HOME would not be consulted.
  const std::vector<Case> cases{
      {{"--ini", fifo}, {}, "cannot read the initialisation file '" + fifo + "': it is not a regular file"},
      {{"--ini", "/dev/null"}, {}, "cannot read the initialisation file '/dev/null': it is not a regular file"},
      {{"--ini", dangling}, {}, "cannot read the initialisation file '" + dangling + "': No such file or directory"},
      {{}, {{"VELDRIN_INI", fifo}}, "cannot read the initialisation file '" + fifo + "': it is not a regular file"},
      {{}, {{"VELDRIN_INI", "/proc/self/mem"}},
       "cannot read the initialisation file '/proc/self/mem': Input/output error"},
      {{"--ini", loop}, {}, "cannot read the initialisation file '" + loop + "'" + loopMessage},
      {{}, {{"VELDRIN_INI", loop}}, "cannot read the initialisation file '" + loop + "'" + loopMessage},
      {{}, {{"VELDRIN_INI", directory.PathOf("")}},
       "cannot read the initialisation file '" + directory.PathOf("") + "': it is a directory"},
      {{}, {{"VELDRIN_INI", std::nullopt}, {"XDG_CONFIG_HOME", loopHome}},
       "cannot read the initialisation file '" + loopHome + "/veldrin/win.ini'" + loopMessage},
      {{}, {{"VELDRIN_INI", std::nullopt}, {"XDG_CONFIG_HOME", directoryHome}},
       "cannot read the initialisation file '" + directoryHome + "/veldrin/win.ini': it is a directory"},
  };
  for (const Case& c : cases) {
    // The script begins with a dump, so the empty output checked below shows that the file is
    // examined before the dialog opens.
    std::vector<std::string> arguments{"calendar1", "--events", "dump; key Enter"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandRun run = RunCommand(arguments, {}, c.environment);
    EXPECT_EQ(run.status, 2) << c.err << "\n" << Describe(run);
    EXPECT_EQ(run.err, "veldrin: " + c.err + "\n");
    EXPECT_EQ(run.out, "");
  }

  // A link to a regular file is followed; a default file that does not exist is no file.
  const CommandRun linked = RunCommand({"calendar1", "--ini", link, "--events", "key Enter"});
  EXPECT_EQ(linked.status, 0) << Describe(linked);
  const CommandRun absent = RunCommand({"calendar1", "--events", "key Enter"}, {},
                                       {{"VELDRIN_INI", directory.PathOf("gone.ini")}});
  EXPECT_EQ(absent.status, 0) << Describe(absent);
  // Two ways of being absent: a link whose target is gone, and a path that goes through good.ini,
  // a regular file, as if it were a directory. The dangling link was refused above when --ini
  // named it.
  for (const std::string& missing : {dangling, directory.PathOf("good.ini/win.ini")}) {
    const CommandRun run = RunCommand({"calendar1", "--events", "key Enter"}, {}, {{"VELDRIN_INI", missing}});
    EXPECT_EQ(run.status, 0) << missing << "\n" << Describe(run);
  }
  // Here XDG_CONFIG_HOME names a directory that was never created.
  const CommandRun noDefault = RunCommand({"calendar1", "--events", "key Enter"}, {},
                                          {{"VELDRIN_INI", std::nullopt}, {"XDG_CONFIG_HOME", directory.PathOf("none")}});
  EXPECT_EQ(noDefault.status, 0) << Describe(noDefault);
}

TEST(Command, AWindowSystemThatIsNotThereIsNamedAsTheUserGaveIt) {
  TemporaryDirectory directory;
  const std::string useEvents = "; use --events SCRIPT to run the dialog without a screen\n";
  // The runner leaves WAYLAND_DISPLAY unset, and the new, empty runtime directory holds no
  // wayland-0 socket, so no compositor can be found. DISPLAY is set, yet asking for wayland must
  // not fall back to X11.
  const Environment onlyX11{{"DISPLAY", ":239"}, {"XDG_RUNTIME_DIR", directory.PathOf("")}};
  const CommandRun option = RunCommand({"calendar", "--window-system", "wayland"}, {}, onlyX11);
  EXPECT_EQ(option.status, 2) << Describe(option);
  EXPECT_EQ(option.err, "veldrin: --window-system wayland, but no Wayland compositor (WAYLAND_DISPLAY is unset and "
                        "XDG_RUNTIME_DIR has no wayland-0)" + useEvents);
  // The same request made through the environment must be reported under the variable's name, as
  // the user gave no option.
  Environment variable = onlyX11;
  variable.push_back({"VELDRIN_WINDOW_SYSTEM", "wayland"});
  const CommandRun set = RunCommand({"calendar"}, {}, variable);
  EXPECT_EQ(set.status, 2) << Describe(set);
  EXPECT_TRUE(set.err.starts_with("veldrin: VELDRIN_WINDOW_SYSTEM=wayland, but no Wayland compositor")) << set.err;
}

// What --clipboard needs is checked before the dialog opens, so a user does not choose a date and
// then learn that it cannot be copied. Replacing PATH hides the machine's own tools from the
// command; the command still starts, because posix_spawn is given its path and does not search.
TEST(Command, ClipboardNeedsADisplayAndTheToolOfItsDesktop) {
  TemporaryDirectory directory;
  const std::string noTools = directory.PathOf("empty-bin");
  std::filesystem::create_directory(noTools);
  // An xclip that would serve X11, but not a Wayland desktop without an X server.
  const std::string xclipOnly = directory.PathOf("xclip-bin");
  std::filesystem::create_directory(xclipOnly);
  // The script must be executable to count as a tool; otherwise the xclipOnly row would test the
  // same thing as the one with no tools.
  std::filesystem::permissions(directory.File("xclip-bin/xclip", "#!/bin/sh\nexit 0\n"), std::filesystem::perms::owner_all);
  const std::string noDisplay = "veldrin: --clipboard needs a display: DISPLAY and WAYLAND_DISPLAY are unset\n";
  const std::string wayland = "veldrin: --clipboard needs wl-copy (package wl-clipboard) on this Wayland desktop\n";
  struct Case {
    Environment environment;
    std::string err;
  };
  // The first row relies on the runner removing both display variables, and empty values must give
  // the same message. With Wayland alone an installed xclip does not help, so the message asks for
  // wl-copy. With both displays set either kind of tool would do, and the message names them all.
  const std::vector<Case> cases{
      {{}, noDisplay},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, noDisplay},
      {{{"DISPLAY", ":239"}, {"PATH", noTools}}, "veldrin: --clipboard needs xclip or xsel on this X11 desktop\n"},
      {{{"WAYLAND_DISPLAY", "wayland-239"}, {"PATH", noTools}}, wayland},
      {{{"WAYLAND_DISPLAY", "wayland-239"}, {"PATH", xclipOnly}}, wayland},
      {{{"WAYLAND_DISPLAY", "wayland-239"}, {"DISPLAY", ":239"}, {"PATH", noTools}},
       "veldrin: --clipboard needs wl-copy (package wl-clipboard) on this Wayland desktop, or xclip or xsel\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand({"calendar", "--clipboard", "--events", "dump; key Enter"}, {}, c.environment);
    EXPECT_EQ(run.status, 2) << Describe(run);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "") << "the dialog never opened";
  }
}

TEST(Command, AClipboardToolThatFailsIsReportedAfterTheDate) {
  // A fake xclip on PATH that cannot reach the display, as the real one says.
  TemporaryDirectory directory;
  const std::string bin = directory.PathOf("bin");
  std::filesystem::create_directory(bin);
  // PATH holds just this directory, so the script calls cat by its full path. It reads its input
  // to the end before failing, so the copy fails by the exit status and not by a broken pipe.
  const std::string tool = directory.File(
      "bin/xclip", "#!/bin/sh\n/bin/cat >/dev/null\necho \"Error: Can't open display: $DISPLAY\" >&2\nexit 1\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  const CommandRun run =
      RunCommand({"calendar", "--clipboard", "--events", "key Enter"}, {}, {{"DISPLAY", ":239"}, {"PATH", bin}});
  EXPECT_EQ(run.status, 2) << Describe(run);
  // The date is printed although the copy failed, so a caller that sees status 2 here may still
  // have a chosen date on standard output.
  EXPECT_EQ(run.out, "2026-12-22\n");
  EXPECT_EQ(run.err,
            "veldrin: cannot put the text on the clipboard: xclip exited with status 1: "
            "Error: Can't open display: :239\n");

  // Nothing chosen, nothing handed over: the tool is not run and the status stays 1.
  const CommandRun cancelled =
      RunCommand({"calendar", "--clipboard", "--events", "key Esc"}, {}, {{"DISPLAY", ":239"}, {"PATH", bin}});
  EXPECT_EQ(cancelled.status, 1) << Describe(cancelled);
  EXPECT_EQ(cancelled.err, "");
}

// "-" takes the script from standard input. The blank line is no step, and two moves from the 22nd
// give the 24th.
TEST(Command, ReadsTheScriptFromStandardInput) {
  const CommandRun run = RunCommand({"calendar", "--events", "-"}, "key Right\nkey Right\n\nkey Enter\n");
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "2026-12-24\n");

  const CommandRun bad = RunCommand({"calendar", "--events", "-"}, "key Right\nkey Sideways\n");
  EXPECT_EQ(bad.status, 2) << Describe(bad);
  // Lines are counted from 1 across the whole input.
  EXPECT_TRUE(bad.err.starts_with("veldrin: bad script: line 2")) << bad.err;

  // Control bytes are escaped as in option errors, so that a NUL cannot pass "Rig\0ht" off as a key name.
  const CommandRun hidden = RunCommand({"calendar", "--events", "-"}, std::string("key Rig\0ht\n", 12));
  EXPECT_EQ(hidden.status, 2) << Describe(hidden);
  EXPECT_EQ(hidden.err, "veldrin: bad script: line 1: unknown key \"Rig\\x00ht\"\n");
  const CommandRun escape = RunCommand({"calendar", "--events", "jump\x1B[2K"});
  EXPECT_EQ(escape.err, "veldrin: bad script: line 1: unknown step \"jump\\x1B[2K\"\n");
}

TEST(Command, RefusesAMalformedScriptBeforeTheDialogOpens) {
  TemporaryDirectory directory;
  const std::string snapshot = directory.PathOf("never.png");
  const CommandRun run =
      RunCommand({"calendar", "--events", "dump\nkey Right\nfly away\nkey Enter", "--snapshot", snapshot});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_EQ(run.out, "") << "no dump: the dialog never opened";
  EXPECT_TRUE(run.err.starts_with("veldrin: bad script: line 3")) << run.err;
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_FALSE(std::filesystem::exists(snapshot));
}

TEST(Command, BadUsageAndBadInputGiveOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::vector<Case> cases{
      {{}, "veldrin: no command given"},
      {{"calender"}, "veldrin: unknown command 'calender'"},
      {{"calendar", "--colour", "red"}, "veldrin: unknown option '--colour'"},
      {{"calendar", "--date"}, "veldrin: --date needs a value"},
      {{"calendar", "--date", "2026-02-30", "--events", "key Enter"}, "veldrin: --date '2026-02-30' is not a real date"},
      {{"calendar", "--date", "2026-11-31", "--events", "key Enter"}, "veldrin: --date '2026-11-31' is not a real date"},
      {{"calendar", "--date", "3652060", "--events", "key Enter"}, "veldrin: --date '3652060' is out of range"},
      {{"calendar", "--date", "10000-01-01", "--events", "key Enter"}, "veldrin: --date '10000-01-01' is out of range"},
      {{"calendar", "--ini", "win.ini", "--events", "key Enter"}, "veldrin: --ini is for 'calendar1' only"},
      {{"calendar1", "--ini", "/nonexistent/win.ini", "--events", "key Enter"},
       "veldrin: cannot read the initialisation file '/nonexistent/win.ini': No such file or directory"},
      {{"calendar1", "--ini", "/", "--events", "key Enter"},
       "veldrin: cannot read the initialisation file '/': it is a directory"},
      {{"calendar1", "--ini", "/proc/self/mem", "--events", "key Enter"},
       "veldrin: cannot read the initialisation file '/proc/self/mem': Input/output error"},
      {{"calendar", "--clipboard=yes", "--events", "key Enter"}, "veldrin: --clipboard takes no value"},
      {{"calendar1", "--clipboard", "--events", "key Enter"}, "veldrin: --clipboard is for 'calendar' only"},
      {{"calendar", "--scale", "9", "--events", "key Enter"}, "veldrin: --scale '9' is not a whole number"},
      {{"calendar", "--snapshot", "/nonexistent/dir/out.png", "--events", "key Enter"},
       "veldrin: cannot write --snapshot '/nonexistent/dir/out.png'"},
      {{"calendar", "--format", "%d", "--report", "--events", "key Enter"},
       "veldrin: --format and --report do not go together"},
      {{"calendar", "--timeout", "0", "--events", "key Enter"}, "veldrin: --timeout '0' is not a whole number"},
      {{"calendar", "--timeout", "-3", "--events", "key Enter"}, "veldrin: --timeout '-3' is not a whole number"},
      {{"calendar", "--timeout", "soon", "--events", "key Enter"}, "veldrin: --timeout 'soon' is not a whole number"},
      {{"calendar", "--timeout", "99999999999", "--events", "key Enter"},
       "veldrin: --timeout '99999999999' is not a whole number of seconds from 1 to 1209600"},
      {{"calendar", "--events", "click 777"}, "veldrin: script line 1: no control 777"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.status, 2) << c.err << "\n" << Describe(run);
    // Only the beginning is compared, as some messages go on with details such as the accepted
    // range. The next check still holds the whole message to one line.
    EXPECT_TRUE(run.err.starts_with(c.err)) << "expected " << c.err << "\n" << Describe(run);
    EXPECT_EQ(Lines(run.err).size(), 1u) << Describe(run);
    EXPECT_EQ(run.out, "") << Describe(run);
  }
}

// The script driver honours the deadline between its steps: a script of
// snapshots that takes many seconds is cut off after one, and its Enter
// never comes. Nothing is printed: a timeout is no choice.
TEST(Command, TimeoutEndsAScriptedDialogWithFive) {
  TemporaryDirectory directory;
  std::string script;
  // At 15 bytes or more a line the script exceeds 75,000 bytes, so it is passed on standard input
  // and not as an argument.
  for (int i = 0; i < 5000; ++i) script += "snapshot " + directory.PathOf("s.png") + "\n";
  script += "key Enter\n";
  const CommandRun run = RunCommand({"calendar", "--timeout", "1", "--report", "--events", "-"}, script);
  EXPECT_EQ(run.status, 5) << Describe(run);
  // A cancelled dialog with --report prints "result=0"; a timeout prints nothing at all, and
  // status 5 tells it apart from status 1.
  EXPECT_EQ(run.out, "") << Describe(run);
  EXPECT_EQ(run.err, "") << Describe(run);
}

// The runner removes both display variables, so the command has nowhere to open a window. The
// single error line must mention --events, the way to run without a screen.
TEST(Command, WithoutADisplayOrAScriptSaysSo) {
  const CommandRun run = RunCommand({"calendar"});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_TRUE(run.err.starts_with("veldrin: ")) << run.err;
  EXPECT_NE(run.err.find("--events"), std::string::npos) << run.err;
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.out, "");
}

// A library that cannot be loaded gives status 2 and one line, like bad usage, and the line names
// the path so that the user can see which setting to correct.
TEST(Command, ALibraryThatCannotBeLoadedIsBadInput) {
  const CommandRun run =
      RunCommand({"calendar", "--events", "key Enter"}, {}, {{"VELDRIN_LIBRARY", "/nonexistent/libveldrin.so"}});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_TRUE(run.err.starts_with("veldrin: cannot load the library")) << run.err;
  EXPECT_NE(run.err.find("/nonexistent/libveldrin.so"), std::string::npos) << run.err;
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
}

TEST(Command, LoadsTheLibraryNamedByTheEnvironment) {
  const CommandRun run = RunCommand({"calendar", "--events", "key Enter"}, {},
                                    {{"VELDRIN_LIBRARY", VELDRIN_BINARY_DIR "/lib/libveldrin.so"}});
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "2026-12-22\n");
}

// Control 3 of the regional window shows the date under the regional picture.
std::string RegionalDateText(const CommandRun& run) {
  // The comma belongs to the marker: without it, control 30 would match as well.
  const std::string marker = "{\"n\":3,";
  const size_t control = run.out.find(marker);
  // The texts in parentheses cannot equal a date, so the comparison fails and its message says
  // which part of the dump was not found.
  if (control == std::string::npos) return "(no control 3)";
  const size_t text = run.out.find("\"text\":\"", control);
  if (text == std::string::npos) return "(no text)";
  // Eight is the length of "text":" with its three quotes and colon. The value runs to the next
  // quote, which is enough for a date, as it holds no escaped characters.
  const size_t start = text + 8;
  return run.out.substr(start, run.out.find('"', start) - start);
}

TEST(Command, Calendar1TakesItsRegionalSettingsFromTheIniFile) {
  TemporaryDirectory directory;
  struct Case {
    std::string contents;
    std::string shown;
  };
  // iDate gives the order: 0 is month, day, year; 1 is day, month, year; 2 is year, month, day.
  // sDate is the separator. The second row shows that the case of the names, blanks around '=' and
  // CRLF line ends do not matter. A file without the settings gives the same 12/22/2026 as 0 and
  // '/'.
  const std::vector<Case> cases{
      {"[Intl]\niDate=1\nsDate=.\n", "22.12.2026"},
      {"[intl]\r\nidate = 2\r\nsdate = -\r\n", "2026-12-22"},
      {"[Intl]\niDate=0\nsDate=/\n", "12/22/2026"},
      {"; nothing here\n", "12/22/2026"},
  };
  for (const Case& c : cases) {
    const std::string ini = directory.File("win.ini", c.contents);
    const CommandRun run = RunCommand({"calendar1", "--ini", ini, "--events", "dump; key Enter", "--report"});
    ASSERT_EQ(run.status, 0) << c.contents << Describe(run);
    EXPECT_EQ(RegionalDateText(run), c.shown) << c.contents;
    // The regional format affects the dialog alone: the reported date stays in the YYYY-MM-DD form
    // in all four rows.
    EXPECT_NE(run.out.find("\nresult=739972\ndate=2026-12-22\n"), std::string::npos) << Describe(run);
  }

  // Without --ini, $VELDRIN_INI is the file.
  const std::string fromEnvironment = directory.File("env.ini", "[Intl]\niDate=1\nsDate=-\n");
  const CommandRun run =
      RunCommand({"calendar1", "--events", "dump; key Enter"}, {}, {{"VELDRIN_INI", fromEnvironment}});
  ASSERT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(RegionalDateText(run), "22-12-2026");
}

// The script has no snapshot step, so the file can come only from --snapshot, after Enter has
// closed the dialog.
TEST(Command, WritesTheSnapshotWhenTheDialogEnds) {
  TemporaryDirectory directory;
  const std::string snapshot = directory.PathOf("calendar.png");
  const CommandRun run = RunCommand({"calendar", "--snapshot", snapshot, "--scale", "2", "--events", "key Enter"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  std::ifstream file(snapshot, std::ios::binary);
  std::string signature(8, '\0');
  ASSERT_TRUE(file.read(signature.data(), 8)) << "no snapshot at " << snapshot;
  // These are the eight bytes that begin a PNG file. None of them is NUL, so the comparison with
  // the literal covers them all.
  EXPECT_EQ(signature, "\x89PNG\r\n\x1A\n");
}

// Ties the help text to the options, script steps, settings and exit statuses; a new one should be
// added to this list too.
TEST(Command, HelpNamesEveryOptionAndStep) {
  const CommandRun run = RunCommand({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word : {"--date", "--title", "--marks", "--ini", "--events", "--report", "--format", "--snapshot",
                           "--scale", "--clipboard", "--help", "--version", "key NAME", "'#'", "click N", "dblclick N", "click @X,Y",
                           "spin N up|down", "type N TEXT", "close", "shutdown", "dump", "snapshot FILE.png",
                           "\"Intl\"", "\"iDate\"", "\"sDate\"", "VELDRIN_INI", "XDG_CONFIG_HOME", "LC_TIME",
                           "Exit status", "0  a date was chosen", "1  nothing was chosen", "2  bad usage"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  // Keeps the help readable on a terminal of 80 columns.
  for (const std::string& line : Lines(run.out)) EXPECT_LE(line.size(), 80u) << line;
  // --version is accepted after a command name and opens no dialog. Just the start of the output
  // is compared, so a new version number does not break the test.
  const CommandRun version = RunCommand({"calendar1", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("veldrin ")) << version.out;
}

}  // namespace
}  // namespace veldrin_host_test

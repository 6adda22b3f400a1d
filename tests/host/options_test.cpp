/*
 * Checks how a command line turns into an Options record or into a reason for refusing it, without
 * opening a dialog. Two tables do most of the work: one pairs arguments with the whole record they
 * should give, the other pairs them with the exact wording of the refusal. Both go through Parse,
 * and a failing row is named by its arguments. A last test feeds in very long values and bounds
 * the length of the reason. Rows share no state, so their order is free.
 */
#include "host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldrin_host {
namespace {

// Takes the list by value so that a test can pass a braced list straight in, even one holding
// variables, as the long-junk test does.
cwrun::Result<Options> Parse(std::vector<std::string> arguments) { return ParseOptions(arguments); }

// Starts from a default Options and lets the caller change it, so a row names just the fields that
// differ from plain "calendar". The parameter is a plain function pointer, so a lambda passed here
// must capture nothing.
Options CalendarWith(void (*change)(Options&)) {
  Options options;
  change(options);
  return options;
}

// The arguments begin with the command, without a program name in front. The expected record is
// compared as a whole, so an option that also disturbed another field would fail its row.
struct GoodCase {
  std::vector<std::string> arguments;
  Options expected;
};

TEST(ParseOptions, GoodCommandLinesGiveTheRecord) {
  // Dates are day numbers with 0001-01-01 as day 1, which makes 2026-12-22 day 739972. Zero and
  // "today" both give the default record, the same as leaving --date out. An empty --title is a
  // real value, while --date= is refused in the table further down. The longest timeout, 1209600,
  // is 14 days of 86400 seconds, and "007" is read as decimal 7.
  const std::vector<GoodCase> cases{
      {{"calendar"}, Options{}},
      {{"calendar", "--date", "2026-12-22"}, CalendarWith([](Options& o) { o.date = 739972; })},
      {{"calendar", "--date=2026-12-22"}, CalendarWith([](Options& o) { o.date = 739972; })},
      {{"calendar", "--date", "0"}, Options{}},
      {{"calendar", "--date", "1"}, CalendarWith([](Options& o) { o.date = 1; })},
      {{"calendar", "--title", "Pick a day", "--marks", "  +"},
       CalendarWith([](Options& o) { o.title = "Pick a day"; o.marks = "  +"; })},
      {{"calendar", "--title="}, CalendarWith([](Options& o) { o.title = ""; })},
      {{"calendar", "--title", ""}, CalendarWith([](Options& o) { o.title = ""; })},
      {{"calendar", "--title=a=b"}, CalendarWith([](Options& o) { o.title = "a=b"; })},
      {{"calendar", "--title", "\xE9t\xE9"}, CalendarWith([](Options& o) { o.title = "\xE9t\xE9"; })},
      // A value is taken as it stands, even when it looks like an option.
      {{"calendar", "--title", "--report"}, CalendarWith([](Options& o) { o.title = "--report"; })},
      {{"calendar", "--events", "key Right; key Enter", "--report"},
       CalendarWith([](Options& o) { o.events = "key Right; key Enter"; o.report = true; })},
      {{"calendar", "--events=-"}, CalendarWith([](Options& o) { o.events = "-"; })},
      {{"calendar", "--format", "%A %d %B %Y"}, CalendarWith([](Options& o) { o.format = "%A %d %B %Y"; })},
      {{"calendar", "--snapshot", "out.png", "--scale", "2"},
       CalendarWith([](Options& o) { o.snapshot = "out.png"; o.scale = 2; })},
      {{"calendar", "--scale=8"}, CalendarWith([](Options& o) { o.scale = 8; })},
      {{"calendar", "--window-system", "wayland"}, CalendarWith([](Options& o) { o.windowSystem = "wayland"; })},
      {{"calendar1", "--window-system=x11"}, CalendarWith([](Options& o) {
         // The default record stands for "calendar", so each calendar1 row that reaches a dialog
         // has to set the command too.
         o.command = Command::Calendar1;
         o.windowSystem = "x11";
       })},
      {{"calendar", "--date", "today"}, Options{}},
      {{"calendar", "--names", "locale"}, CalendarWith([](Options& o) { o.names = cwrun::NamesSetting::Locale; })},
      {{"calendar1", "--names=stored"}, CalendarWith([](Options& o) {
         o.command = Command::Calendar1;
         o.names = cwrun::NamesSetting::Stored;
       })},
      {{"calendar", "--timeout", "1"}, CalendarWith([](Options& o) { o.timeoutSeconds = 1; })},
      {{"calendar", "--timeout=1209600"}, CalendarWith([](Options& o) { o.timeoutSeconds = 1209600; })},
      {{"calendar", "--timeout", "007"}, CalendarWith([](Options& o) { o.timeoutSeconds = 7; })},
      {{"calendar1"}, CalendarWith([](Options& o) { o.command = Command::Calendar1; })},
      {{"calendar1", "--title", "Pick a day"}, CalendarWith([](Options& o) {
         o.command = Command::Calendar1;
         o.title = "Pick a day";
       })},
      {{"calendar1", "--ini", "win.ini", "--date", "3652059"}, CalendarWith([](Options& o) {
         o.command = Command::Calendar1;
         o.iniFile = "win.ini";
         // Day 3652059 is 9999-12-31, the last day with a four-digit year.
         o.date = 3652059;
       })},
      {{"--help"}, CalendarWith([](Options& o) { o.action = Action::Help; })},
      {{"-h"}, CalendarWith([](Options& o) { o.action = Action::Help; })},
      {{"--version"}, CalendarWith([](Options& o) { o.action = Action::Version; })},
      {{"calendar", "--help"}, CalendarWith([](Options& o) { o.action = Action::Help; })},
      {{"calendar1", "--date", "5", "--version"}, CalendarWith([](Options& o) {
         // Asking for the version changes the action but does not wipe what was read before it:
         // the command and day 5 stay in the expected record.
         o.action = Action::Version;
         o.command = Command::Calendar1;
         o.date = 5;
       })},
  };
  for (const GoodCase& good : cases) {
    std::string line;
    // Brackets keep empty arguments and spaces visible: {"calendar", "--title", ""} prints as
    // [calendar] [--title] [].
    for (const std::string& argument : good.arguments) line += " [" + argument + "]";
    auto parsed = Parse(good.arguments);
    // An assertion, not an expectation, because the next line takes the value, which a refused
    // command line does not have. The first refused row therefore ends the test.
    ASSERT_TRUE(parsed.Ok()) << line << ": " << parsed.Reason();
    // This goes by the equality of Options, so a new field is covered here only once that
    // comparison looks at it.
    EXPECT_TRUE(parsed.Value() == good.expected) << line;
  }
}

// The reason is the bare text. The built command puts "veldrin: " in front and a newline behind
// when it prints it, as the standard error tests show.
struct BadCase {
  std::vector<std::string> arguments;
  std::string reason;
};

TEST(ParseOptions, BadCommandLinesSayWhatIsWrong) {
  // Limits are tried from just outside: scale 0 and 9 around 1 to 8, timeout 0 and 1209601 around
  // 1 to 1209600. The twenty nines do not fit in 64 bits and must be refused as out of range, not
  // wrapped into it. For --colour=red the reason names the option without its value. In the last
  // row the newline comes back as the four characters \x0A, so the reason stays on one line.
  const std::vector<BadCase> cases{
      {{}, "no command given; use 'calendar' or 'calendar1' (see veldrin --help)"},
      {{"calender"}, "unknown command 'calender'; use 'calendar' or 'calendar1' (see veldrin --help)"},
      {{"--report", "calendar"}, "the command comes first: 'calendar' or 'calendar1', then '--report' (see veldrin --help)"},
      {{"calendar", "--colour", "red"}, "unknown option '--colour' (see veldrin --help)"},
      {{"calendar", "--colour=red"}, "unknown option '--colour' (see veldrin --help)"},
      {{"calendar", "-d", "5"}, "unexpected argument '-d' (see veldrin --help)"},
      {{"calendar", "2026-12-22"}, "unexpected argument '2026-12-22' (see veldrin --help)"},
      {{"calendar", "--date"}, "--date needs a value"},
      {{"calendar", "--title"}, "--title needs a value"},
      {{"calendar", "--events"}, "--events needs a value"},
      {{"calendar", "--report=yes"}, "--report takes no value"},
      {{"calendar", "--ini", "win.ini"}, "--ini is for 'calendar1' only, not for 'calendar'"},
      {{"calendar1", "--marks=+"}, "--marks is for 'calendar' only, not for 'calendar1'"},
      {{"calendar", "--date", "1", "--date", "2"}, "--date is given more than once"},
      {{"calendar", "--report", "--report"}, "--report is given more than once"},
      {{"calendar", "--date", "2026-02-30"}, "--date '2026-02-30' is not a real date"},
      {{"calendar", "--date="}, "--date is empty; give YYYY-MM-DD, a date number or today"},
      {{"calendar", "--format="}, "--format needs a non-empty value"},
      {{"calendar", "--snapshot", ""}, "--snapshot needs a non-empty value"},
      {{"calendar1", "--ini="}, "--ini needs a non-empty value"},
      {{"calendar", "--scale", "0"}, "--scale '0' is not a whole number from 1 to 8"},
      {{"calendar", "--window-system", "Wayland"}, "--window-system 'Wayland' is neither x11 nor wayland"},
      {{"calendar", "--window-system="}, "--window-system '' is neither x11 nor wayland"},
      {{"calendar", "--scale", "9"}, "--scale '9' is not a whole number from 1 to 8"},
      {{"calendar", "--scale", "1.5"}, "--scale '1.5' is not a whole number from 1 to 8"},
      {{"calendar", "--scale", "-1"}, "--scale '-1' is not a whole number from 1 to 8"},
      {{"calendar", "--scale", "99999999999999999999"},
       "--scale '99999999999999999999' is not a whole number from 1 to 8"},
      {{"calendar", "--scale="}, "--scale '' is not a whole number from 1 to 8"},
      {{"calendar", "--timeout", "0"}, "--timeout '0' is not a whole number of seconds from 1 to 1209600"},
      {{"calendar", "--timeout", "1209601"}, "--timeout '1209601' is not a whole number of seconds from 1 to 1209600"},
      {{"calendar", "--timeout", "1e3"}, "--timeout '1e3' is not a whole number of seconds from 1 to 1209600"},
      {{"calendar", "--timeout", " 5"}, "--timeout ' 5' is not a whole number of seconds from 1 to 1209600"},
      {{"calendar", "--timeout"}, "--timeout needs a value"},
      {{"calendar", "--report", "--format", "%d"},
       "--format and --report do not go together: --report prints date=YYYY-MM-DD"},
      {{"calendar", "--date", "Today"}, "--date 'Today' is not a date; give YYYY-MM-DD, a date number or today"},
      {{"calendar", "--names", "bogus"}, "--names: names must be \"stored\" or \"locale\", not \"bogus\""},
      {{"calendar1", "--names", "Locale"}, "--names: names must be \"stored\" or \"locale\", not \"Locale\""},
      {{"calendar", "--names="}, "--names: names must be \"stored\" or \"locale\", not \"\""},
      {{"calendar", "--names"}, "--names needs a value"},
      {{"calendar", "--names", "locale", "--names=stored"}, "--names is given more than once"},
      {{"calendar", "--title", "a", "stray\nline"}, "unexpected argument 'stray\\x0Aline' (see veldrin --help)"},
  };
  for (const BadCase& bad : cases) {
    std::string line;
    for (const std::string& argument : bad.arguments) line += " [" + argument + "]";
    auto parsed = Parse(bad.arguments);
    ASSERT_FALSE(parsed.Ok()) << line;
    // The full wording is compared, so rewording a message in the parser means changing its row
    // here.
    EXPECT_EQ(parsed.Reason(), bad.reason) << line;
  }
}

TEST(ParseOptions, ReasonsAreOneLineAndShortForLongJunk) {
  const std::string junk(10000, 'x');
  // These two options quote the refused value in their reason, so a long value could make the
  // reason long as well.
  for (const char* option : {"--date", "--names"}) {
    // The value is 20001 characters with a newline in the middle, so the limit of 200 below can be
    // met only by shortening what is quoted.
    auto parsed = Parse({"calendar", option, junk + "\n" + junk});
    ASSERT_FALSE(parsed.Ok()) << option;
    EXPECT_EQ(parsed.Reason().find('\n'), std::string::npos) << option;
    EXPECT_LT(parsed.Reason().size(), 200u) << parsed.Reason();
  }
}

}  // namespace
}  // namespace veldrin_host

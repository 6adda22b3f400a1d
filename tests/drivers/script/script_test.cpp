/*
 * Checks how script text becomes steps and how those steps play against a window. The parser tests
 * compare each step's kind, line and arguments, or the start of the reason when a script is
 * refused. The window tests play scripts through RunScript and compare the events seen, the dumped
 * text, the files written and the driver's state. A cancel request and the snapshot-on-close path
 * outlast the call that sets them, so the tests that use them clear them again.
 */
#include <filesystem>

#include "runtime/windows/cancel.h"
#include "tests/windows/test_window.h"

namespace cwrun::testing {
namespace {

TEST(ParseScript, ReadsEveryStep) {
  // The source mixes upper and lower case, spaces around separators, an empty step, a CRLF ending
  // and a last line without a newline.
  const auto parsed = ParseScript(
      "# a comment line\n"
      "KEY enter; key ctrl+PageDown ;key 7\n"
      "\n"
      "click 51;dblclick 92 # trailing comment\n"
      "click @12.5,-3\r\n"
      "spin 3 UP; spin 5 down; type 3 1999\n"
      "close;shutdown;;dump;snapshot out.png\n"
      "wheel 3 Down; wheel @86.5,13 up");
  ASSERT_TRUE(parsed.Ok()) << parsed.Reason();
  struct Expected {
    StepKind kind;
    int line;
  };
  const std::vector<Expected> expected = {
      {StepKind::Key, 2},  {StepKind::Key, 2},   {StepKind::Key, 2},         {StepKind::Click, 4},
      {StepKind::DoubleClick, 4}, {StepKind::ClickAt, 5}, {StepKind::Spin, 6}, {StepKind::Spin, 6},
      {StepKind::Type, 6}, {StepKind::Close, 7}, {StepKind::Shutdown, 7},    {StepKind::Dump, 7},
      {StepKind::Snapshot, 7}, {StepKind::Wheel, 8}, {StepKind::Wheel, 8}};
  const auto& steps = parsed.Value().steps;
  // This has to stop the test on a mismatch, because the loop and the checks below index both
  // lists.
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, expected[i].kind) << "step " << i;
    EXPECT_EQ(steps[i].line, expected[i].line) << "step " << i;
  }
  EXPECT_EQ(steps[0].key, kKeyEnter);
  EXPECT_EQ(steps[1].key, kKeyPageDown);
  EXPECT_TRUE(steps[1].modifiers.ctrl);
  EXPECT_FALSE(steps[1].modifiers.shift);
  // A digit key has its character's ASCII code, so "7" is 0x37.
  EXPECT_EQ(steps[2].key, 0x37);
  EXPECT_EQ(steps[4].control, 92);
  EXPECT_EQ(steps[5].x, 12.5);
  // This point ends its line just before "\r\n", so the carriage return must not become part of
  // the number.
  EXPECT_EQ(steps[5].y, -3);
  EXPECT_TRUE(steps[6].up);
  EXPECT_FALSE(steps[7].up);
  EXPECT_EQ(steps[8].text, "1999");
  EXPECT_EQ(steps[12].text, "out.png");
  EXPECT_EQ(steps[13].control, 3);
  // A wheel step names either a control or a point; atPoint tells which of the two fields counts.
  EXPECT_FALSE(steps[13].atPoint);
  EXPECT_FALSE(steps[13].up);
  EXPECT_TRUE(steps[14].atPoint);
  EXPECT_EQ(steps[14].x, 86.5);
  EXPECT_EQ(steps[14].y, 13);
  EXPECT_TRUE(steps[14].up);
}

TEST(ParseScript, KeyNamesAsListed) {
  struct Name {
    std::string name;
    KeyCode key;
    bool ctrl = false, shift = false;
  };
  // Shift+Tab has the same code as Tab, and Ctrl+PageUp the same as PageUp; only the modifier
  // flags tell them apart.
  const std::vector<Name> names = {
      {"Enter", 0x0D}, {"Esc", 0x1B}, {"Tab", 0x09}, {"Shift+Tab", 0x09, false, true}, {"Space", 0x20},
      {"Home", 0x24}, {"Left", 0x25}, {"Right", 0x27}, {"Up", 0x26}, {"Down", 0x28}, {"PageUp", 0x21},
      {"PageDown", 0x22}, {"Ctrl+PageUp", 0x21, true}, {"Ctrl+PageDown", 0x22, true}, {"KP_Add", 0x6B},
      {"KP_Subtract", 0x6D}, {"0", 0x30}, {"9", 0x39}};
  for (const Name& c : names) {
    const auto parsed = ParseScript("key " + c.name);
    ASSERT_TRUE(parsed.Ok()) << c.name << ": " << parsed.Reason();
    const ScriptStep& step = parsed.Value().steps.at(0);
    EXPECT_EQ(step.key, c.key) << c.name;
    EXPECT_EQ(step.modifiers.ctrl, c.ctrl) << c.name;
    EXPECT_EQ(step.modifiers.shift, c.shift) << c.name;
  }
}

TEST(ParseScript, EmptyScriptHasNoSteps) {
  // Blank lines, bare separators and comments are a valid script without steps, not an error.
  for (const char* source : {"", "\n\n", " ; ;", "# only a comment"}) {
    const auto parsed = ParseScript(source);
    ASSERT_TRUE(parsed.Ok()) << source;
    EXPECT_TRUE(parsed.Value().steps.empty()) << source;
  }
}

TEST(ParseScript, RefusesMalformedScriptsWhole) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 3", "line 1: unknown step \"jump\""},
      {"click", "line 1: missing argument"},
      {"click 3 4", "line 1: extra argument \"4\""},
      {"click x", "line 1: bad number \"x\""},
      {"click 3x", "line 1: bad number \"3x\""},
      {"click 0", "line 1: control number out of range: 0"},
      {"click -2", "line 1: control number out of range: -2"},
      {"click 40000", "line 1: control number out of range: 40000"},
      {"click 99999999999999999999", "line 1: control number out of range"},
      {"click @1", "line 1: bad point \"@1\""},
      {"click @a,2", "line 1: bad number \"a\""},
      {"click @1,", "line 1: bad number \"\""},
      {"dblclick @1,2", "line 1: bad number \"@1,2\""},
      {"spin 3", "line 1: missing argument"},
      {"spin 3 sideways", "line 1: spin direction must be up or down"},
      {"wheel 3", "line 1: missing argument"},
      {"wheel 3 left", "line 1: wheel direction must be up or down, not \"left\""},
      {"wheel @1 up", "line 1: bad point \"@1\""},
      {"wheel 0 up", "line 1: control number out of range: 0"},
      {"key Shift+Enter", "line 1: unknown key \"Shift+Enter\""},
      {"type 3 12a", "line 1: bad number \"12a\""},
      {"type 3", "line 1: missing argument"},
      {"key F13", "line 1: unknown key \"F13\""},
      {"key 12", "line 1: unknown key \"12\""},
      // A NUL or an escape sequence would hide part of the name on a terminal.
      {std::string("key Rig\0ht", 10), "line 1: unknown key \"Rig\\x00ht\""},
      {"key Right\x1B[2K", "line 1: unknown key \"Right\\x1B[2K\""},
      {"jump\x07 3", "line 1: unknown step \"jump\\x07\""},
      {"key", "line 1: missing argument"},
      {"dump now", "line 1: extra argument \"now\""},
      {"close 1", "line 1: extra argument \"1\""},
      {"snapshot", "line 1: missing argument"},
      {"dump\n\nclick 1;click", "line 3: missing argument"},
  };
  for (const auto& [source, reason] : cases) {
    const auto parsed = ParseScript(source);
    ASSERT_FALSE(parsed.Ok()) << source;
    // Only the start of the reason is compared, so the entry for the twenty-digit number can leave
    // out what follows "out of range".
    EXPECT_EQ(parsed.Reason().rfind(reason, 0), 0u) << source << " gave: " << parsed.Reason();
  }
}

TEST_F(WindowTest, DumpAndSnapshotStepsDoNotCountAsInput) {
  // Both dumps come out within the one wait that plays the click.
  std::ostringstream out;
  const auto seen = RunScript("dump; dump; click 6", {}, {}, &out);
  // Only the click shows up between the opening and the close request; the two dumps leave no
  // event.
  EXPECT_EQ(seen, (std::vector<Seen>{kOpened, {kEventAccepted, kDayRegion, kDayRegion, kKeyMouseLeft}, kCloseRequest}));
  const std::string text = out.str();
  // Each dump writes one line, so two newlines mean that both ran.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_TRUE(driver->Finished());
}

TEST_F(WindowTest, SnapshotStepWritesTheWindowOrRecordsWhy) {
  const auto path = std::filesystem::temp_directory_path() / "veldrin-windows-snapshot.png";
  // A file left by an earlier run would let the existence check below pass without a snapshot.
  std::filesystem::remove(path);
  RunScript("snapshot " + path.string());
  EXPECT_TRUE(std::filesystem::exists(path)) << driver->LastError();
  EXPECT_EQ(driver->LastError(), "");
  std::filesystem::remove(path);

  // The directory does not exist, so the write fails. The snapshot stands on the script's second
  // line, and the recorded error must begin with that line number.
  RunScript("dump\nsnapshot /nonexistent-dir/x.png");
  EXPECT_EQ(driver->LastError().rfind("line 2: snapshot '/nonexistent-dir/x.png': ", 0), 0u) << driver->LastError();
}

TEST_F(WindowTest, ACancelEndsTheScriptBetweenSteps) {
  // The first click is played; the cancel that comes with it ends the session before the dump and the second.
  std::ostringstream out;
  // The callback asks for the cancel while the click's own event is being handled, with two steps
  // still waiting.
  const auto seen = RunScript("click 6; dump; click 6", {}, [] {
    if (EventCode() == kEventAccepted) RequestCancel();
  }, &out);
  // Cleared before the checks, since a request left standing would also end the next run, as the
  // second half of this test shows.
  ClearCancel();
  // A cancelled session ends with kEventCloseDown and zeros in the other fields, where a script
  // that runs out ends with kCloseRequest.
  EXPECT_EQ(seen, (std::vector<Seen>{kOpened, {kEventAccepted, kDayRegion, kDayRegion, kKeyMouseLeft},
                                     {kEventCloseDown, 0, 0, 0}}));
  EXPECT_EQ(out.str(), "") << "no step after the cancel";
  // The dump and the second click were not played, so the script does not count as finished.
  EXPECT_FALSE(driver->Finished());

  // With the request made before the run, the window still opens, but not even the first click is
  // played.
  RequestCancel();
  EXPECT_EQ(RunScript("click 6"), (std::vector<Seen>{kOpened, {kEventCloseDown, 0, 0, 0}}));
  ClearCancel();
  EXPECT_FALSE(CancelRequested());
}

TEST_F(WindowTest, SnapshotOnClose) {
  const auto path = std::filesystem::temp_directory_path() / "veldrin-windows-close.png";
  std::filesystem::remove(path);
  SetSnapshotOnClose(path.string());
  Window& window = OpenTest();
  CloseWindow(window.reference);
  // The path is emptied so that windows closed by later tests do not write a snapshot.
  SetSnapshotOnClose("");
  EXPECT_TRUE(std::filesystem::exists(path)) << LastWindowError();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace cwrun::testing

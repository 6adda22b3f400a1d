// A grid of cell regions as one stop of the Tab order, walked by the arrows.
#include <array>

#include "runtime/services/dates.h"
#include "runtime/windows/cell_groups.h"
#include "test_window.h"

namespace cwrun::testing {
namespace {

constexpr char kGridModule[] = "GRIDMODULE";
constexpr char kGridKey[] = "GRID$WIN";

// Two weeks of three days; the first two cells show days of the month before.
//   20 (30)  21 (31)  22 (1)
//   23 (2)   24 (3)   25 (4)
enum : ControlNumber { kDateText = 1, kValueSpin = 2, kFirstText = 10, kFirstCell = 20, kGridOk = 30, kGridClose = 31 };
constexpr int kCells = 6, kColumns = 3;

DefinitionBlock GridBlock() {
  WindowDefinition window;
  window.key = kGridKey;
  window.width = 100, window.height = 80;
  ControlDefinition date;
  date.kind = ControlKind::BoundText;
  date.number = kDateText;
  date.width = 40, date.height = 8;
  date.variable = VariableDescriptor{VariableType::Number, 4};
  date.picture = "d9";
  window.controls.push_back(date);
  window.controls.push_back(Spin(kValueSpin, 10, "n2", 0, 13, 1));
  for (int cell = 0; cell < kCells; ++cell) {
    ControlDefinition text;
    text.kind = ControlKind::BoundText;
    text.number = static_cast<ControlNumber>(kFirstText + cell);
    text.x = static_cast<int16_t>(10 + 12 * (cell % kColumns)), text.y = static_cast<int16_t>(20 + 10 * (cell / kColumns));
    text.width = 8, text.height = 8;
    text.variable = VariableDescriptor{VariableType::Text, 2};
    text.picture = "s2";
    window.controls.push_back(text);
  }
  for (int cell = 0; cell < kCells; ++cell)
    window.controls.push_back(Region(static_cast<ControlNumber>(kFirstCell + cell),
                                     static_cast<int16_t>(10 + 12 * (cell % kColumns)),
                                     static_cast<int16_t>(20 + 10 * (cell / kColumns)), 8, 8));
  window.controls.push_back(Button(kGridOk, "OK", 50, 0, true));
  window.controls.push_back(Button(kGridClose, "Close", 62, 0, false));
  return {kGridModule, {window}};
}

void RegisterGridBlock() {
  static const std::vector<uint8_t> bytes = [] {
    auto written = WriteDefinitionBlock(GridBlock());
    EXPECT_TRUE(written.Ok()) << (written.Ok() ? "" : written.Reason());
    return written.Ok() ? written.Value() : std::vector<uint8_t>{};
  }();
  static const ModuleResource resource{kResourceWindowDefinitions, kGridModule, bytes.data(),
                                       static_cast<uint32_t>(bytes.size())};
  static const bool registered = (AddResources({&resource, 1}), true);
  (void)registered;
}

constexpr ControlNumber Cell(int day) { return static_cast<ControlNumber>(kFirstCell + day + 1); }  // days 1..4

class CellGroupTest : public WindowTest {
 protected:
  StandardDate date = MakeDate(12, 3, 2026);
  int32_t value = 5;
  std::array<FixedText<2>, kCells> days{FixedText<2>{"30"}, FixedText<2>{"31"}, FixedText<2>{"1"},
                                        FixedText<2>{"2"},  FixedText<2>{"3"},  FixedText<2>{"4"}};

  Window& OpenGrid(const std::function<void()>& prepare = {}) {
    RegisterGridBlock();
    std::vector<BoundVariable> variables{Bind(date), Bind(value)};
    for (auto& day : days) variables.push_back(Bind(day));
    const WindowReference reference = OpenWindow(kGridModule, kGridKey, variables);
    EXPECT_NE(reference, 0) << LastWindowError();
    ActivateWindow(reference);
    DisableControl(kFirstCell);
    DisableControl(kFirstCell + 1);
    if (prepare) prepare();
    return *FindWindow(reference);
  }

  std::vector<ControlNumber> Tabs(Window& window, int count, bool forward) {
    std::vector<ControlNumber> focus;
    for (int i = 0; i < count; ++i) {
      InputKey(window, kKeyTab, {false, !forward});
      focus.push_back(window.focus);
    }
    return focus;
  }
};

TEST_F(CellGroupTest, TheGridIsOneStopWhereItsCellsStand) {
  Window& window = OpenGrid();
  EXPECT_EQ(window.focus, kValueSpin);
  EXPECT_EQ(Tabs(window, 4, true), (std::vector<ControlNumber>{Cell(3), kGridOk, kGridClose, kValueSpin}));
  EXPECT_EQ(Tabs(window, 4, false), (std::vector<ControlNumber>{kGridClose, kGridOk, Cell(3), kValueSpin}));
}

// A procedure that takes an arrow moves its days itself: its grid is no stop.
TEST_F(CellGroupTest, AnAlertedArrowLeavesTheGridOutOfTheTabOrder) {
  for (const KeyCode arrow : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}) {
    SCOPED_TRACE(arrow);
    Window& window = OpenGrid([arrow] { AlertKey(arrow); });
    EXPECT_EQ(Tabs(window, 3, true), (std::vector<ControlNumber>{kGridOk, kGridClose, kValueSpin}));
    InputMouseDown(window, 26, 36, 1);  // the cell of the 3rd
    EXPECT_EQ(window.focus, kValueSpin) << "a click leaves the focus where it was";
    CloseWindow(window.reference);
  }
}

// A lone region over a text is no grid: the test window keeps its order.
TEST_F(CellGroupTest, ALoneCellIsNoStop) {
  Window& window = OpenTest();
  for (size_t i = 0; i < window.controls.size(); ++i) EXPECT_TRUE(CellGroupAt(window, i).Empty()) << i;
  EXPECT_EQ(Tabs(window, 2, true), (std::vector<ControlNumber>{kMonthSpin, kOk}));
}

// Tab lands on the day of the date text; where the grid does not show that
// day, on the first cell that shows one.
TEST_F(CellGroupTest, TabLandsOnTheDayOfTheDateText) {
  struct Case {
    StandardDate date;
    ControlNumber disabled;  // 0: none
    ControlNumber expected;
  };
  const Case cases[] = {
      {MakeDate(12, 3, 2026), 0, Cell(3)},  {MakeDate(1, 4, 2027), 0, Cell(4)},
      {MakeDate(12, 20, 2026), 0, Cell(1)}, {MakeDate(12, 30, 2026), 0, Cell(1)},  // the 30th shows no day
      {0, 0, Cell(1)},                      {MakeDate(12, 1, 2026), Cell(1), Cell(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.date) + ", disabled " + std::to_string(c.disabled));
    date = c.date;
    Window& window = OpenGrid([&] {
      if (c.disabled != 0) DisableControl(c.disabled);
    });
    InputKey(window, kKeyTab, {});
    EXPECT_EQ(window.focus, c.expected);
    CloseWindow(window.reference);
  }
}

TEST_F(CellGroupTest, ArrowsMoveOverTheCellsThatShowADay) {
  struct Case {
    ControlNumber from;
    KeyCode key;
    ControlNumber to;
  };
  const Case cases[] = {
      {Cell(3), kKeyLeft, Cell(2)},  {Cell(2), kKeyLeft, Cell(1)},  // back over the row's start
      {Cell(1), kKeyLeft, Cell(1)},                                 // the day before shows no day
      {Cell(1), kKeyRight, Cell(2)}, {Cell(4), kKeyRight, Cell(4)}, // nothing after the last cell
      {Cell(4), kKeyUp, Cell(1)},    {Cell(3), kKeyUp, Cell(3)},    // above it: a day of the month before
      {Cell(1), kKeyDown, Cell(4)},  {Cell(2), kKeyDown, Cell(2)},  // no row below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    Window& window = OpenGrid();
    SelectControl(c.from);
    ASSERT_EQ(window.focus, c.from);
    InputKey(window, c.key, {});
    EXPECT_EQ(window.focus, c.to);
    EXPECT_TRUE(window.loop.pending.empty()) << "a move raises no event";
    CloseWindow(window.reference);
  }
}

// Space gives a click's event, Enter a double click's; the buttons stay as they are.
TEST_F(CellGroupTest, SpaceAndEnterOnACellAreItsClicks) {
  struct Case {
    KeyCode key;
    std::vector<KeyCode> raised;  // each an event 1 of the focused cell, with this last key code
  };
  const Case cases[] = {{kKeySpace, {kKeyMouseLeft}}, {kKeyEnter, {kKeyMouseLeft, kKeyDoubleClick}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Window& window = OpenGrid();
    InputKey(window, kKeyTab, {});
    EXPECT_EQ(EnterButton(window), nullptr) << "Enter presses no button while a cell has the focus";
    InputKey(window, c.key, {});
    std::vector<KeyCode> raised;
    for (const Event& event : window.loop.pending) {
      EXPECT_EQ(event.code, kEventAccepted);
      EXPECT_EQ(event.eventControl, Cell(3));
      EXPECT_EQ(event.acceptedControl, Cell(3));
      raised.push_back(event.lastKey);
    }
    EXPECT_EQ(raised, c.raised);
    CloseWindow(window.reference);
  }
}

// A click on a cell gives it the focus, accepting a typed value first.
TEST_F(CellGroupTest, AClickedCellTakesTheFocus) {
  Window& window = OpenGrid();
  InputKey(window, '9', {});
  InputClickCentre(window, *FindControl(window, Cell(2)), 1);
  EXPECT_EQ(window.focus, Cell(2));
  EXPECT_EQ(value, 9);
  ASSERT_EQ(window.loop.pending.size(), 2u);
  EXPECT_EQ(window.loop.pending[0].acceptedControl, kValueSpin);
  EXPECT_EQ(window.loop.pending[1].acceptedControl, Cell(2));
  EXPECT_EQ(FocusedCell(window), FindControl(window, Cell(2)));
  EXPECT_EQ(CellText(window, *FocusedCell(window)), FindControl(window, kFirstText + 3));
}

// A focused cell that stops showing a day hands the focus to the day of the
// date text, then to any day; with no day left, to the first stop.
TEST_F(CellGroupTest, ACellThatLosesItsDayHandsOnTheFocus) {
  Window& window = OpenGrid();
  SelectControl(Cell(4));
  DisableControl(Cell(4));
  EXPECT_EQ(window.focus, Cell(3));
  HideControl(Cell(3));
  EXPECT_EQ(window.focus, Cell(1));
  DisableControl(Cell(1));
  DisableControl(Cell(2));
  EXPECT_EQ(window.focus, kValueSpin);
  EXPECT_EQ(FocusedCell(window), nullptr);
}

// When the date changes under a focused grid, the focus follows it to its day.
TEST_F(CellGroupTest, TheFocusFollowsANewDate) {
  Window& window = OpenGrid();
  SelectControl(Cell(1));
  date = MakeDate(12, 4, 2026);
  RedisplayAll();
  EXPECT_EQ(window.focus, Cell(4));
  date = MakeDate(12, 30, 2026);  // not shown: the focus stays
  RedisplayAll();
  EXPECT_EQ(window.focus, Cell(4));
}

}  // namespace
}  // namespace cwrun::testing

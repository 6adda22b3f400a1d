"""The dialogs as a screen reader meets them: each runs on a private X server
with accessibility forced on, and a real AT-SPI client (pyatspi) reads the
tree, presses cells and buttons through Action, sets spins through Value and
listens for the events. It starts its own session bus in a private home.

usage: screen_reader_client.py VELDRIN_COMMAND [unittest arguments]
"""
import datetime
import os
import subprocess
import sys
import time
import unittest

from private_session import finish_dialog, run_on_private_bus, start_xvfb

import pyatspi
from gi.repository import GLib

COMMAND = None
TIMEOUT = 30.0
CELLS = 42


def pump(seconds, until=lambda: False):
    """Serves the client's events for a while, or until the condition holds."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.01)
    return until()


def states(accessible):
    return set(accessible.getState().getStates())


def find(root, role, name=None):
    """The first object below root with the role (and name), depth first."""
    for child in root:
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def spoken(year, month, day, selected=False):
    """A day as the dialog names it: "Wednesday, December 23, 2026"."""
    date = datetime.date(year, month, day)
    name = "%s, %s %d, %d" % (date.strftime("%A"), date.strftime("%B"), day, year)
    return name + ", selected" if selected else name


def cells_of(window):
    table = find(window, "calendar")
    return table, [table.getChildAtIndex(i) for i in range(table.childCount)]


class XServer:
    def __init__(self):
        self.process, self.display = start_xvfb()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Dialog:
    """One run of the command, and its application as the bus shows it."""

    def __init__(self, display, arguments, accessibility="1", extra_env=None):
        env = dict(os.environ, DISPLAY=display, VELDRIN_TODAY="2026-12-22", LC_ALL="C.UTF-8",
                   VELDRIN_INI="/nonexistent/veldrin-test.ini", VELDRIN_ACCESSIBILITY=accessibility)
        env.update(extra_env or {})
        self.process = subprocess.Popen([COMMAND] + arguments, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.application = None

    def wait_for_window(self):
        """The application's dialog once the bus shows it with its grid filled."""
        def ready():
            if self.process.poll() is not None:
                raise AssertionError("the dialog ended early: " + self.process.stderr.read())
            for application in pyatspi.Registry.getDesktop(0):
                if application is None or application.get_process_id() != self.process.pid:
                    continue
                if application.childCount == 1:
                    window = application.getChildAtIndex(0)
                    table = find(window, "calendar")
                    if table is not None and any(c.name for c in cells_of(window)[1]):
                        self.application = application
                        return True
            return False
        if not pump(TIMEOUT, ready):
            raise AssertionError("the dialog did not appear on the accessibility bus")
        return self.application.getChildAtIndex(0)

    def finish(self):
        """Its exit status and what it printed, once it has ended."""
        return finish_dialog(self.process, TIMEOUT)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


class Events:
    """Collects the bus's events of the kinds named, as (type, source name, detail1)."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.hear, kind)
        # The registry tells the application of a new listener in its own time.
        pump(1.0)

    def hear(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        self.seen.append((event.type, name, event.detail1))

    def wait_for(self, kind, name, detail1=None):
        def heard():
            return any(t.startswith(kind) and n == name and (detail1 is None or d == detail1)
                       for t, n, d in self.seen)
        return pump(TIMEOUT, heard)

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.hear, kind)


class DialogTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def open(self, arguments, **options):
        dialog = Dialog(self.server.display, arguments, **options)
        self.addCleanup(dialog.kill)
        return dialog, dialog.wait_for_window()

    def assertChose(self, dialog, date):
        status, out, err = dialog.finish()
        self.assertEqual((status, out), (0, date + "\n"), err)

    def assertCells(self, window, month_name, year, days, selected_day):
        """42 cells; the month's days named by their dates, the others not showing."""
        table, cells = cells_of(window)
        self.assertEqual(len(cells), CELLS)
        table_interface = table.queryTable()
        self.assertEqual((table_interface.nRows, table_interface.nColumns), (6, 7))
        month = datetime.datetime.strptime(month_name, "%B").month
        showing = [c for c in cells if pyatspi.STATE_SHOWING in states(c)]
        self.assertEqual([c.name for c in showing],
                         [spoken(year, month, d, d == selected_day) for d in range(1, days + 1)])
        self.assertTrue(all(c.name == "" for c in cells if c not in showing))
        selected = [c.name for c in cells if pyatspi.STATE_SELECTED in states(c)]
        self.assertEqual(selected, [spoken(year, month, selected_day, True)])
        return cells

    def cell(self, window, name):
        found = [c for c in cells_of(window)[1] if c.name == name]
        self.assertEqual(len(found), 1, name)
        return found[0]


class CalendarTree(DialogTest):
    def test_the_tree_has_the_window_its_parts_and_named_cells(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22", "--title", "Pick a day", "--marks", "  +"])
        self.assertEqual(dialog.application.name, "veldrin")
        self.assertEqual((window.getRoleName(), window.name), ("dialog", "Pick a day"))
        self.assertEqual(find(window, "label").name, "December, 2026")
        spins = {s.name: s.queryValue() for s in window if s.getRoleName() == "spin button"}
        self.assertEqual({n: (v.currentValue, v.minimumValue, v.maximumValue, v.minimumIncrement)
                          for n, v in spins.items()},
                         {"Year": (2026, 1802, 2099, 1), "Month": (12, 0, 13, 1)})
        buttons = [b for b in window if b.getRoleName() == "push button"]
        self.assertEqual([(b.name, b.queryAction().getName(0)) for b in buttons], [("OK", "click"), ("Today", "click")])
        self.assertEqual(find(window, "status bar").name, "December 22, 2026")
        cells = self.assertCells(window, "December", 2026, 31, 22)
        described = {c.name: c.description for c in cells if c.description}
        self.assertEqual(described, {spoken(2026, 12, 22, True): "today", spoken(2026, 12, 3): "marked"})
        cell = self.cell(window, spoken(2026, 12, 3)).queryAction()
        self.assertEqual([cell.getName(i) for i in range(cell.nActions)], ["click", "activate"])

    def test_the_weekdays_head_the_columns(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        table = cells_of(window)[0].queryTable()
        weekdays = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
        self.assertEqual([table.getColumnDescription(c) for c in range(7)], weekdays)
        headers = [table.getColumnHeader(c) for c in range(7)]
        self.assertEqual([(h.name, h.getRoleName()) for h in headers], [(w, "column header") for w in weekdays])
        # Each day's column is headed by its own weekday.
        for index in range(42):
            cell = table.getAccessibleAt(index // 7, index % 7)
            if cell.name:
                self.assertTrue(cell.name.startswith(weekdays[index % 7] + ", "), (index, cell.name))
        self.assertIsNone(table.getColumnHeader(7))
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")

    def test_pressing_ok_through_action_chooses_the_selected_day(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")


class CalendarLocaleNames(DialogTest):
    """With the locale's names the reader hears the window's own week. Swedish
    has no catalogue, so its long dates keep the English order."""

    def test_the_swedish_week_starts_on_monday_and_a_day_is_chosen_by_its_name(self):
        locales = os.path.join(os.path.dirname(os.path.dirname(COMMAND)), "test-locales")
        if not os.path.exists(os.path.join(locales, "sv_SE.UTF-8", "LC_TIME")):
            self.skipTest("sv_SE could not be built")
        dialog, window = self.open(["calendar", "--date", "2026-12-22"], extra_env={
            "LOCPATH": locales, "LC_ALL": "sv_SE.UTF-8", "VELDRIN_NAMES": "locale"})
        table = cells_of(window)[0].queryTable()
        weekdays = ["måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag", "söndag"]
        self.assertEqual([table.getColumnHeader(c).name for c in range(7)], weekdays)
        self.assertEqual(table.getAccessibleAt(0, 1).name, "tisdag, december 1, 2026")
        self.assertEqual(table.getAccessibleAt(0, 0).name, "")
        self.assertEqual(table.getAccessibleAt(3, 1).name, "tisdag, december 22, 2026, selected")
        self.assertEqual(find(window, "status bar").name, "tisdag, december 22, 2026")
        self.cell(window, "torsdag, december 10, 2026").queryAction().doAction(1)
        self.assertChose(dialog, "2026-12-10")


class CalendarChoosing(DialogTest):
    def test_a_click_selects_a_day_and_activate_chooses_one(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        events = Events("object:state-changed:selected", "object:property-change:accessible-name")
        self.addCleanup(events.close)
        self.cell(window, spoken(2026, 12, 9)).queryAction().doAction(0)
        self.assertTrue(events.wait_for("object:state-changed:selected", spoken(2026, 12, 9, True), 1), events.seen)
        self.assertTrue(events.wait_for("object:property-change:accessible-name", "December 9, 2026"), events.seen)
        self.assertCells(window, "December", 2026, 31, 9)
        self.cell(window, spoken(2026, 12, 24)).queryAction().doAction(1)
        self.assertChose(dialog, "2026-12-24")

    def test_a_year_set_through_value_shows_that_year_and_ok_returns_it(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        events = Events("object:property-change:accessible-value")
        self.addCleanup(events.close)
        year = find(window, "spin button", "Year")
        year.queryValue().currentValue = 2027
        self.assertTrue(events.wait_for("object:property-change:accessible-value", "Year"), events.seen)
        self.assertEqual(year.queryValue().currentValue, 2027)
        self.assertCells(window, "December", 2027, 31, 22)
        self.assertEqual(find(window, "label").name, "December, 2027")
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2027-12-22")

    def test_right_in_the_window_announces_the_next_day(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        events = Events("object:state-changed:selected", "object:state-changed:focused")
        self.addCleanup(events.close)
        keys = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "veldrin",
                               "windowfocus", "--sync", "key", "--delay", "50", "Right", "Tab"],
                              env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT)
        self.assertEqual(keys.returncode, 0)
        self.assertTrue(events.wait_for("object:state-changed:selected", spoken(2026, 12, 23, True), 1), events.seen)
        self.assertTrue(events.wait_for("object:state-changed:focused", "Month", 1), events.seen)
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-23")


class ReaderFocus(DialogTest):
    """What a screen reader is told has the focus is what the keyboard has;
    a day moved from elsewhere is told as a message about that focus."""

    def keys(self, *names):
        pressed = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "veldrin",
                                  "windowfocus", "--sync", "key", "--delay", "50"] + list(names),
                                 env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT)
        self.assertEqual(pressed.returncode, 0)

    def focused(self, window):
        return [o.name for o in list(window) + cells_of(window)[1] if pyatspi.STATE_FOCUSED in states(o)]

    def test_the_opening_reaches_a_listener_that_was_there_first(self):
        events = Events("window:create", "window:activate", "object:state-changed:focused")
        self.addCleanup(events.close)
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        for kind, name in [("window:create", "Calendar"), ("window:activate", "Calendar"),
                           ("object:state-changed:focused", "Year")]:
            self.assertTrue(events.wait_for(kind, name), (kind, events.seen))
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")

    def test_a_day_moved_from_a_spin_is_told_there_and_the_focus_stays(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        self.assertEqual(self.focused(window), ["Year"])
        told = []
        listener = lambda event: told.append((event.source.name, event.any_data))
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-description")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listener,
                        "object:property-change:accessible-description")
        events = Events("object:state-changed:focused", "object:property-change:accessible-value")
        self.addCleanup(events.close)
        self.keys("Right")
        self.assertTrue(pump(TIMEOUT, lambda: ("Year", spoken(2026, 12, 23)) in told), told)
        # Into the next year the focused spin steps: its value tells the day, once.
        self.keys("Page_Down")
        self.assertTrue(events.wait_for("object:property-change:accessible-value", "Year"), events.seen)
        self.assertEqual(find(window, "spin button", "Year").getAttributes(), ["valuetext:" + spoken(2027, 1, 23)])
        self.assertNotIn(("Year", spoken(2027, 1, 23)), told)
        # The message is said, not kept: the description is empty again.
        self.assertEqual(find(window, "spin button", "Year").description, "")
        self.assertEqual(self.focused(window), ["Year"])
        # (The opening's own focus on Year may come once the bridge listens.)
        self.assertFalse([e for e in events.seen if e[0].endswith("focused") and e[1:] != ("Year", 1)], events.seen)
        self.keys("Tab")
        self.assertTrue(events.wait_for("object:state-changed:focused", "Month", 1), events.seen)
        self.assertEqual(self.focused(window), ["Month"])
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2027-01-23")


class Typing(DialogTest):
    def test_digits_typed_into_a_spin_are_its_text_until_accepted(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        year = find(window, "spin button", "Year")
        # Until a digit is typed the text is what the value means, as flat review reads it.
        self.assertEqual(year.queryText().getText(0, -1), spoken(2026, 12, 22))
        self.assertEqual(year.getAttributes(), ["valuetext:" + spoken(2026, 12, 22)])
        text = year.queryText()
        whole = spoken(2026, 12, 22)
        self.assertEqual(text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_LINE_START), (whole, 0, len(whole)))
        self.assertEqual(text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_WORD_START), ("Tuesday,", 0, 8))
        self.assertEqual(text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_CHAR), ("s", 3, 4))
        box = year.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual(tuple(text.getRangeExtents(0, 3, pyatspi.DESKTOP_COORDS)),
                         (box.x, box.y, box.width, box.height))
        keys = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "veldrin",
                               "windowfocus", "--sync", "type", "--delay", "50", "2030"],
                              env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT)
        self.assertEqual(keys.returncode, 0)
        self.assertTrue(pump(TIMEOUT, lambda: year.queryText().getText(0, -1) == "2030"))
        self.assertEqual(year.queryText().caretOffset, 4)
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2030-12-22")


class Places(DialogTest):
    """Where the objects say they are is where a person's pointer finds them."""

    def extents(self, accessible, coords=pyatspi.DESKTOP_COORDS):
        box = accessible.queryComponent().getExtents(coords)
        return box.x, box.y, box.width, box.height

    def test_every_part_lies_in_the_window_and_each_cell_in_the_grid(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        wx, wy, ww, wh = self.extents(window)
        self.assertEqual(self.extents(window, pyatspi.WINDOW_COORDS), (0, 0, ww, wh))
        for part in window:
            x, y, w, h = self.extents(part)
            self.assertTrue(w > 0 and h > 0 and wx <= x and x + w <= wx + ww and wy <= y and y + h <= wy + wh,
                            (part.name, (x, y, w, h), (wx, wy, ww, wh)))
        table, cells = cells_of(window)
        gx, gy, gw, gh = self.extents(table)
        for cell in cells:
            x, y, w, h = self.extents(cell)
            self.assertTrue(gx <= x and x + w <= gx + gw and gy <= y and y + h <= gy + gh, cell.name)
        find(window, "push button", "OK").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")

    def test_a_double_click_at_a_cells_place_on_the_screen_chooses_its_day(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        x, y, w, h = self.extents(self.cell(window, spoken(2026, 12, 9)))
        clicked = subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2),
                                  "click", "--repeat", "2", "--delay", "80", "1"],
                                 env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT)
        self.assertEqual(clicked.returncode, 0)
        self.assertChose(dialog, "2026-12-09")


class RegionalDialog(DialogTest):
    def test_the_tree_has_the_date_as_window_name_and_only_the_months_days(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        labels = [c.name for c in window if c.getRoleName() == "label"]
        self.assertEqual(labels[0], "December")
        self.assertEqual(find(window, "calendar").name, "December 2026")
        self.assertEqual(window.getRoleName(), "dialog")
        self.assertIn("2026", window.name)
        self.assertEqual(labels[1], window.name)
        spins = {s.name: s.queryValue().currentValue for s in window if s.getRoleName() == "spin button"}
        self.assertEqual(spins, {"Year": 2026, "Month": 12})
        self.assertEqual([b.name for b in window if b.getRoleName() == "push button"], ["Close", "Select"])
        cells = self.assertCells(window, "December", 2026, 31, 22)
        self.assertEqual({c.name: c.description for c in cells if c.description}, {spoken(2026, 12, 22, True): "today"})

    def test_a_month_set_through_value_then_a_click_and_select_choose_that_day(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        find(window, "spin button", "Month").queryValue().currentValue = 11
        pump(TIMEOUT, lambda: self.cell_names(window).count(spoken(2026, 11, 5)) == 1)
        self.cell(window, spoken(2026, 11, 5)).queryAction().doAction(0)
        pump(TIMEOUT, lambda: "5" in window.name.replace("05", "5").split("/")[:2] or "05" in window.name)
        self.assertCells(window, "November", 2026, 30, 5)
        find(window, "push button", "Select").queryAction().doAction(0)
        self.assertChose(dialog, "2026-11-05")

    def test_activate_on_a_cell_chooses_it_and_close_returns_the_start(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        self.cell(window, spoken(2026, 12, 30)).queryAction().doAction(1)
        self.assertChose(dialog, "2026-12-30")
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        self.cell(window, spoken(2026, 12, 30)).queryAction().doAction(0)
        find(window, "push button", "Close").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")

    def test_while_a_year_is_typed_the_month_spin_reads_a_day_or_a_month(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        year, month = find(window, "spin button", "Year"), find(window, "spin button", "Month")
        keys = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "veldrin",
                               "windowfocus", "--sync", "type", "--delay", "50", "2030"],
                              env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT)
        self.assertEqual(keys.returncode, 0)
        self.assertTrue(pump(TIMEOUT, lambda: year.queryText().getText(0, -1) == "2030"))
        self.assertEqual(month.queryText().getText(0, -1), spoken(2026, 12, 22))
        keys = subprocess.run(["xdotool", "key", "Tab"], env=dict(os.environ, DISPLAY=self.server.display),
                              timeout=TIMEOUT)
        # Accepted, the year shows a month in which no day is chosen yet.
        self.assertTrue(pump(TIMEOUT, lambda: month.queryText().getText(0, -1) == "December 2030"),
                        month.queryText().getText(0, -1))
        self.assertEqual(find(window, "calendar").name, "December 2030")
        find(window, "push button", "Close").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")

    def cell_names(self, window):
        return [c.name for c in cells_of(window)[1]]


class Refused(DialogTest):
    def test_actions_on_cells_that_show_no_day_are_refused(self):
        dialog, window = self.open(["calendar1", "--date", "2026-12-22"])
        blank = [c for c in cells_of(window)[1] if pyatspi.STATE_SHOWING not in states(c)]
        self.assertTrue(blank)
        # The bus answers before the action runs, so what counts is that nothing changed.
        blank[0].queryAction().doAction(1)
        pump(0.5)
        self.assertCells(window, "December", 2026, 31, 22)
        find(window, "push button", "Select").queryAction().doAction(0)
        self.assertChose(dialog, "2026-12-22")


class BadRequests(DialogTest):
    """Requests out of range are refused by the dialog itself, with no word on
    its stderr; under fatal criticals one word from ATK would end it."""

    def test_out_of_range_requests_get_nothing_and_print_nothing(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"], extra_env={"G_DEBUG": "fatal-criticals"})
        table, cells = cells_of(window)
        grid = table.queryTable()
        for row, column in [(-1, 0), (0, -1), (-1, -1), (6, 0), (0, 7), (-2**31, 3), (2**31 - 1, 0)]:
            with self.subTest(row=row, column=column):
                self.assertIsNone(grid.getAccessibleAt(row, column))
                self.assertEqual(grid.getIndexAt(row, column), -1)
        for index in (-1, 42, 2**31 - 1):
            with self.subTest(index=index):
                self.assertEqual((grid.getRowAtIndex(index), grid.getColumnAtIndex(index)), (-1, -1))
                self.assertIsNone(table.getChildAtIndex(index))
        self.assertIsNone(dialog.process.poll(), dialog.process.stderr.read() if dialog.process.poll() is not None else "")
        ok = find(window, "push button", "OK").queryAction()
        blank = [c for c in cells if pyatspi.STATE_SHOWING not in states(c)][0].queryAction()
        for action, index in [(ok, 99), (ok, -1), (blank, 0), (blank, 1), (self.cell(window, spoken(2026, 12, 9)).queryAction(), 2)]:
            with self.subTest(action=action.getName(0), index=index):
                self.assertFalse(action.doAction(index))
        self.assertCells(window, "December", 2026, 31, 22)
        self.assertTrue(ok.doAction(0))
        status, out, err = dialog.finish()
        self.assertEqual((status, out, err), (0, "2026-12-22\n", ""))


class RawBus:
    """Calls on the accessibility bus as any client may make them, past the
    checks that pyatspi makes first."""

    def __init__(self):
        from gi.repository import Gio
        self.Gio = Gio
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def call(self, accessible, interface, method, signature, arguments):
        """The answer, or the name of the error."""
        try:
            return self.bus.call_sync(accessible.app.bus_name, accessible.path, interface, method,
                                      GLib.Variant(signature, arguments), None, self.Gio.DBusCallFlags.NONE,
                                      int(TIMEOUT * 1000), None).unpack()
        except GLib.Error as error:
            return self.Gio.DBusError.get_remote_error(error)


class QuietRefusals(DialogTest):
    """Requests the objects cannot answer are refused as the bridge refuses
    what does not exist, with no word on the dialog's stderr."""

    def test_requests_of_no_cell_no_range_or_a_missing_interface_print_nothing(self):
        dialog, window = self.open(["calendar", "--date", "2026-12-22"])
        raw = RawBus()
        table, spin = cells_of(window)[0], find(window, "spin button", "Year")
        label, button = find(window, "label"), find(window, "push button", "Today")
        unknown = "org.freedesktop.DBus.Error.UnknownMethod"
        cases = [
            (table, "Table", "GetRowColumnExtentsAtIndex", "(i)", (-1,), (False, -1, -1, 0, 0, False)),
            (table, "Table", "GetRowColumnExtentsAtIndex", "(i)", (42,), (False, -1, -1, 0, 0, False)),
            (table, "Table", "GetRowColumnExtentsAtIndex", "(i)", (1000,), (False, -1, -1, 0, 0, False)),
            (table, "Table", "GetRowColumnExtentsAtIndex", "(i)", (9,), (True, 1, 2, 1, 1, False)),
            (spin, "Text", "GetRangeExtents", "(iiu)", (3, 3, 0), (0, 0, 0, 0)),
            (spin, "Text", "GetRangeExtents", "(iiu)", (5, 2, 0), (0, 0, 0, 0)),
            (spin, "Text", "GetRangeExtents", "(iiu)", (-1, 2, 0), (0, 0, 0, 0)),
            (spin, "Text", "GetRangeExtents", "(iiu)", (-5, -1, 0), (0, 0, 0, 0)),
            (table, "Selection", "GetSelectedChild", "(i)", (0,), unknown),
            (table, "Selection", "SelectChild", "(i)", (3,), unknown),
            (spin, "EditableText", "SetTextContents", "(s)", ("2030",), unknown),
            (spin, "EditableText", "InsertText", "(isi)", (0, "1", 1), unknown),
            (label, "Action", "DoAction", "(i)", (0,), unknown),
            (label, "Action", "GetName", "(i)", (0,), unknown),
            (button, "Text", "GetText", "(ii)", (0, -1), unknown),
            (button, "Value", "SetCurrentValue", "(d)", (3.0,), unknown),
            (window, "Table", "GetAccessibleAt", "(ii)", (0, 0), unknown),
        ]
        for accessible, interface, method, signature, arguments, answer in cases:
            with self.subTest(role=accessible.getRoleName(), method=interface + "." + method, arguments=arguments):
                self.assertEqual(raw.call(accessible, "org.a11y.atspi." + interface, method, signature, arguments),
                                 answer)
        for accessible, interface in [(button, "Text"), (label, "Action"), (spin, "EditableText")]:
            with self.subTest(properties=interface):
                self.assertEqual(raw.call(accessible, "org.freedesktop.DBus.Properties", "GetAll", "(s)",
                                          ("org.a11y.atspi." + interface,)), "org.freedesktop.DBus.Error.Failed")
        # What the objects have is still answered.
        self.assertEqual(raw.call(spin, "org.a11y.atspi.Text", "GetText", "(ii)", (0, -1)), (spoken(2026, 12, 22),))
        self.assertEqual(self.cell(window, spoken(2026, 12, 9)).queryAction().getName(0), "click")
        find(window, "push button", "OK").queryAction().doAction(0)
        status, out, err = dialog.finish()
        self.assertEqual((status, out, err), (0, "2026-12-22\n", ""))


ACCESSIBILITY_LIBRARIES = ("libcwaccess", "libatk-1.0", "libatk-bridge", "libgobject")
BUS_LIBRARY = "libdbus-1"


def set_bus_status(enabled):
    from gi.repository import Gio
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", enabled))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


class Switch(DialogTest):
    """Accessibility loads only when wanted; otherwise nothing of it is mapped."""

    def mapped_once_shown(self, accessibility, extra_env=None, expect_on_bus=False):
        dialog = Dialog(self.server.display, ["calendar"], accessibility=accessibility, extra_env=extra_env)
        self.addCleanup(dialog.kill)
        shown = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(dialog.process.pid)],
                               env=dict(os.environ, DISPLAY=self.server.display), timeout=TIMEOUT,
                               stdout=subprocess.DEVNULL)
        self.assertEqual(shown.returncode, 0)
        # Joining the bus takes a moment after the window shows; one that
        # should stay off is given a short while to show that it does.
        on_bus = pump(TIMEOUT if expect_on_bus else 0.5,
                      lambda: any(a is not None and a.get_process_id() == dialog.process.pid
                                  for a in pyatspi.Registry.getDesktop(0)))
        with open("/proc/%d/maps" % dialog.process.pid) as maps:
            libraries = {line.split("/")[-1].strip() for line in maps if "/" in line}
        return dialog, libraries, on_bus

    def loaded(self, libraries):
        return sorted(l for l in libraries if l.startswith(ACCESSIBILITY_LIBRARIES))

    def test_what_is_loaded_follows_the_switch_and_the_bus(self):
        set_bus_status(False)
        cases = [  # VELDRIN_ACCESSIBILITY, the bus's IsEnabled, whether it loads, whether the bus is asked
            ("0", True, False, False),
            ("", False, False, True),
            ("", True, True, True),
            ("1", False, True, False),
        ]
        for accessibility, enabled, loads, asks in cases:
            with self.subTest(accessibility=accessibility, enabled=enabled):
                set_bus_status(enabled)
                dialog, libraries, on_bus = self.mapped_once_shown(accessibility, expect_on_bus=loads)
                self.assertEqual(on_bus, loads)
                if loads:
                    self.assertIn("libcwaccess.so.1.0.0", self.loaded(libraries))
                else:
                    self.assertEqual(self.loaded(libraries), [])
                if not loads and not asks:
                    self.assertFalse(any(l.startswith(BUS_LIBRARY) for l in libraries))
                dialog.kill()
        set_bus_status(False)

    def test_without_a_session_bus_nothing_is_asked_or_loaded(self):
        dialog, libraries, _ = self.mapped_once_shown("", {"DBUS_SESSION_BUS_ADDRESS": "disabled:"})
        self.assertEqual(self.loaded(libraries), [])
        self.assertFalse(any(l.startswith(BUS_LIBRARY) for l in libraries))


if __name__ == "__main__":
    if sys.argv[1:2] != ["--inside"]:
        sys.exit(run_on_private_bus(os.path.abspath(__file__), sys.argv[1:]))
    COMMAND = sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)

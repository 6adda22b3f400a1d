"""What Orca says to a blind user choosing a date, key by key: both dialogs
run on a private desktop with Orca (orca_desktop.py), keys come from xdotool,
and the speech is read from Orca's debug log, which also times it.

usage: orca_transcript_test.py VELDRIN_COMMAND [unittest arguments]
"""
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
import unittest

from orca_desktop import Desktop
from private_session import finish_dialog, run_on_private_bus

COMMAND = None
TIMEOUT = 30.0

DAY_MOVE_GOAL_MS = 150
NEXT_TO_ZENITY_FACTOR = 2
BUS_CALL_GOAL_MS = 0.3


def spoken(year, month, day):
    """A day as the dialogs say it: "Wednesday, December 23, 2026"."""
    date = datetime.date(year, month, day)
    return "%s, %s %d, %d" % (date.strftime("%A"), date.strftime("%B"), day, year)


class Dialog:
    def __init__(self, desktop, arguments, command=None, opened=r"SPEECH OUTPUT: '.* spin button\.", extra_env=None):
        self.desktop = desktop
        env = dict(desktop.env, VELDRIN_TODAY="2026-12-22", VELDRIN_INI="/nonexistent/veldrin-test.ini")
        env.update(extra_env or {})
        since = desktop.transcript.mark()
        # No VELDRIN_ACCESSIBILITY: the bus says that a screen reader is on.
        self.process = subprocess.Popen([command or COMMAND] + arguments, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.opening = self.heard(since, opened)
        # The bus may tell of the window before the window manager gives it the keyboard.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                        ".", "windowactivate", "--sync"], env=desktop.env, timeout=TIMEOUT, check=True,
                       stdout=subprocess.DEVNULL)

    def heard(self, since, expected=None):
        """What Orca said since `since`: after a line matching `expected` has
        come (when given) and Orca has then been quiet for a moment."""
        transcript = self.desktop.transcript
        if expected is not None and not transcript.wait_for(expected, since, timeout=TIMEOUT):
            raise AssertionError("Orca did not say %r; it said %r" % (expected, transcript.spoken(since)))
        transcript.settle(since, quiet=0.6, timeout=4.0)
        return transcript.spoken(since)

    def press(self, key, expected=None, lags=None):
        """What Orca said after the key; its lag is added to `lags` when given."""
        since = self.desktop.transcript.mark()
        self.desktop.key(key)
        heard = self.heard(since, None if expected is None else "SPEECH OUTPUT: '.*" + re.escape(expected))
        if lags is not None:
            lags.append(self.desktop.transcript.lag_ms(since, key.split("+")[-1]))
        return heard

    def type(self, text):
        """The keys Orca echoed while `text` was typed, once it has echoed as many."""
        since = self.desktop.transcript.mark()
        self.desktop.type(text)
        echoes = lambda: [u for u in self.desktop.transcript.spoken(since) if u.strip() in text]
        end = time.monotonic() + TIMEOUT
        while len(echoes()) < len(text) and time.monotonic() < end:
            time.sleep(0.05)
        self.desktop.transcript.settle(since, quiet=0.6, timeout=4.0)
        return echoes()

    def running(self):
        return self.process.poll() is None

    def finish(self):
        return finish_dialog(self.process, TIMEOUT)

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.communicate()


def said(utterances, text):
    """How many utterances carry `text`."""
    return sum(text in utterance for utterance in utterances)


DESKTOP = None


def setUpModule():
    global DESKTOP
    DESKTOP = Desktop().start()


def tearDownModule():
    # ORCA_LOG=FILE keeps Orca's whole log, to see where its time goes.
    if os.environ.get("ORCA_LOG"):
        shutil.copy(DESKTOP.log_path, os.environ["ORCA_LOG"])
    DESKTOP.stop()


class OrcaTest(unittest.TestCase):
    def open(self, arguments, extra_env=None):
        dialog = Dialog(DESKTOP, arguments, extra_env=extra_env)
        self.addCleanup(dialog.kill)
        return dialog

    def assertSaidOnce(self, utterances, text):
        self.assertEqual(said(utterances, text), 1, utterances)


class CalendarWithOrca(OrcaTest):
    def test_each_key_is_heard_and_enter_on_ok_chooses(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        self.assertIn("Calendar dialog.", dialog.opening)
        self.assertSaidOnce(dialog.opening, "Year %s spin button." % spoken(2026, 12, 22))
        self.assertSaidOnce(dialog.press("Right", spoken(2026, 12, 23)), spoken(2026, 12, 23))
        after_page_down = dialog.press("Page_Down", spoken(2027, 1, 23))
        self.assertSaidOnce(after_page_down, spoken(2027, 1, 23))
        self.assertNotIn("2027", after_page_down)
        self.assertIn("Month %s spin button." % spoken(2027, 1, 23), dialog.press("Tab", "Month"))
        self.assertIn("OK push button.", dialog.press("Tab", "OK push button"))
        self.assertIn("Today push button.", dialog.press("Tab", "Today push button"))
        self.assertSaidOnce(dialog.press("space", spoken(2026, 12, 22)), spoken(2026, 12, 22))
        self.assertIn("Year %s spin button." % spoken(2026, 12, 22), dialog.press("Tab", "Year"))
        self.assertEqual(dialog.type("2030"), ["2 ", "0 ", "3 ", "0 "])
        # Orca's Where Am I is Orca's: it reads what is typed, and the dialog
        # neither chooses nor closes.
        self.assertIn("spin button Year 2030.", dialog.press("KP_Enter", "spin button"))
        self.assertTrue(dialog.running())
        self.assertIn("Month %s spin button." % spoken(2030, 12, 22), dialog.press("Tab", "Month"))
        # So is a review key: KP_Up would otherwise move the day a week back.
        self.assertTrue(dialog.press("KP_Up", ""))
        self.assertIn("OK push button.", dialog.press("Tab", "OK push button"))
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2030-12-22\n"))

    def test_shift_tab_from_year_reaches_today(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        self.assertIn("Today push button.", dialog.press("shift+Tab", "Today push button"))
        dialog.press("Escape")
        self.assertEqual(dialog.finish()[:2], (1, ""))

    def test_digits_typed_after_a_day_move_go_where_orca_says_the_focus_is(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        after_right = dialog.press("Right", spoken(2026, 12, 23))
        # Nothing else is called the focus: Orca still has the Year spin, as the keyboard does.
        self.assertFalse([u for u in after_right if "calendar" in u or "table cell" in u], after_right)
        self.assertIn("spin button Year %s." % spoken(2026, 12, 23), dialog.press("KP_Enter", "spin button"))
        self.assertEqual(dialog.type("2031"), ["2 ", "0 ", "3 ", "1 "])
        self.assertIn("spin button Year 2031.", dialog.press("KP_Enter", "spin button"))
        self.assertIn("Month %s spin button." % spoken(2031, 12, 23), dialog.press("Tab", "Month"))
        dialog.press("Escape")
        self.assertEqual(dialog.finish()[:2], (1, ""))

    def test_an_accepted_typed_month_and_each_button_press_say_the_day(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        dialog.press("Tab", "Month")
        self.assertEqual(dialog.type("5"), ["5 "])
        after_tab = dialog.press("Tab", spoken(2026, 5, 22))
        self.assertEqual([u for u in after_tab if not u.endswith(" ")], ["OK push button.", spoken(2026, 5, 22)])
        dialog.press("Tab", "Today push button")
        # Enter presses the focused button, and the press is heard, though the day stays.
        self.assertSaidOnce(dialog.press("Return", spoken(2026, 12, 22)), spoken(2026, 12, 22))
        self.assertSaidOnce(dialog.press("Return", spoken(2026, 12, 22)), spoken(2026, 12, 22))
        self.assertTrue(dialog.running())
        self.assertIn("OK push button.", dialog.press("shift+Tab", "OK push button"))
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2026-12-22\n"))


class FlatReviewWithOrca(OrcaTest):
    def review_lines(self, dialog, count):
        """The lines of Orca's flat review from the one under the focus on."""
        lines = [dialog.press("KP_Up", "")]
        for _ in range(count):
            lines.append(dialog.press("KP_Page_Up", ""))
        return [" ".join(line) for line in lines]

    def test_flat_review_reads_the_spins_values_and_the_chosen_day(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        lines = self.review_lines(dialog, 5)
        # The spin under the focus reads as its value, not as its bare name.
        self.assertIn(spoken(2026, 12, 22), lines[0])
        self.assertNotEqual(lines[0].strip(), "Year")
        chosen = [line for line in lines if spoken(2026, 12, 22) + ", selected" in line]
        self.assertEqual(len(chosen), 1, lines)
        self.assertEqual(sum(line.count(", selected") for line in lines), 1, lines)
        dialog.press("Escape")
        self.assertEqual(dialog.finish()[:2], (1, ""))

    def test_after_a_month_read_once_flat_review_reads_the_next_months_days(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        self.review_lines(dialog, 5)
        dialog.press("Page_Down", spoken(2027, 1, 22))
        # A new focus starts the review again where it is.
        dialog.press("Tab", "Month")
        dialog.press("shift+Tab", "Year")
        lines = self.review_lines(dialog, 5)
        self.assertEqual([line.count(spoken(2027, 1, 22) + ", selected") for line in lines].count(1), 1, lines)
        self.assertEqual(sum(line.count(", selected") for line in lines), 1, lines)
        self.assertFalse([line for line in lines if "December" in line], lines)
        dialog.press("Escape")
        self.assertEqual(dialog.finish()[:2], (1, ""))


class RegionalCalendarWithOrca(OrcaTest):
    def test_each_spin_change_speaks_the_new_date(self):
        dialog = self.open(["calendar1", "--date", "2026-12-22"])
        self.assertTrue(any(u.endswith(" dialog.") for u in dialog.opening), dialog.opening)
        self.assertSaidOnce(dialog.opening, "Year %s spin button." % spoken(2026, 12, 22))
        self.assertSaidOnce(dialog.press("Up", spoken(2027, 12, 22)), spoken(2027, 12, 22))
        self.assertSaidOnce(dialog.press("Down", spoken(2026, 12, 22)), spoken(2026, 12, 22))
        self.assertIn("Month %s spin button." % spoken(2026, 12, 22), dialog.press("Tab", "Month"))
        self.assertSaidOnce(dialog.press("Up", spoken(2027, 1, 22)), spoken(2027, 1, 22))
        self.assertIn("Year %s spin button." % spoken(2027, 1, 22), dialog.press("shift+Tab", "Year"))
        # Backwards from the first control is the last: the definition puts Close before Select.
        self.assertIn("Select push button.", dialog.press("shift+Tab", "Select push button"))
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2027-01-22\n"))

    def test_a_pending_typed_year_leaves_the_month_spin_speaking_a_month(self):
        dialog = self.open(["calendar1", "--date", "2026-12-22"])
        self.assertEqual(dialog.type("2030"), ["2 ", "0 ", "3 ", "0 "])
        after_tab = dialog.press("Tab", "Month")
        self.assertFalse([u for u in after_tab if u.startswith("Month 12 ")], after_tab)
        dialog.press("Escape")
        self.assertEqual(dialog.finish()[:2], (1, ""))

    def test_tab_arrows_and_enter_choose_a_day(self):
        dialog = self.open(["calendar1", "--date", "2026-12-22"])
        dialog.press("Tab", "Month")
        self.assertTrue([u for u in dialog.press("Tab", spoken(2026, 12, 22)) if spoken(2026, 12, 22) in u])
        self.assertSaidOnce(dialog.press("Right", spoken(2026, 12, 23)), spoken(2026, 12, 23))
        self.assertSaidOnce(dialog.press("Down", spoken(2026, 12, 30)), spoken(2026, 12, 30))
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2026-12-30\n"))


class LocaleNamesWithOrca(OrcaTest):
    """With the locale's names Orca reads the days as the window shows them.
    Swedish has no catalogue, so its long dates keep the English order."""

    def swedish(self):
        locales = os.path.join(os.path.dirname(os.path.dirname(COMMAND)), "test-locales")
        if not os.path.exists(os.path.join(locales, "sv_SE.UTF-8", "LC_TIME")):
            self.skipTest("sv_SE could not be built")
        return {"LOCPATH": locales, "LC_ALL": "sv_SE.UTF-8", "VELDRIN_NAMES": "locale"}

    def test_the_calendar_says_the_swedish_days(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"], extra_env=self.swedish())
        self.assertSaidOnce(dialog.opening, "Year tisdag, december 22, 2026 spin button.")
        self.assertSaidOnce(dialog.press("Right", "onsdag, december 23, 2026"), "onsdag, december 23, 2026")
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2026-12-23\n"))

    def test_in_the_regional_grid_right_from_sunday_is_the_next_weeks_monday(self):
        dialog = self.open(["calendar1", "--date", "2026-12-27"], extra_env=self.swedish())
        dialog.press("Tab", "Month")
        self.assertTrue([u for u in dialog.press("Tab", "söndag, december 27, 2026") if "söndag, december 27, 2026" in u])
        self.assertSaidOnce(dialog.press("Right", "måndag, december 28, 2026"), "måndag, december 28, 2026")
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2026-12-28\n"))


def median(values):
    return statistics.median(values) if values else float("inf")


class SpeechKeepsPace(OrcaTest):
    """The lag from each key to its speech, in Orca's own log, beside zenity's in the same run."""

    def hold(self, what, figure, goal):
        line = "%s: %.1f ms (goal %.1f ms)" % (what, figure, goal)
        print("\n  lag " + line, file=sys.stderr, flush=True)
        self.assertLessEqual(figure, goal, line)

    @staticmethod
    def report(what, figure, goal):
        """A speed figure beside its goal, said and not held: such goals are the
        bench's, as a loaded or sanitized run would miss them by its own slowness."""
        verdict = "met" if figure <= goal else "missed"
        print("\n  lag %s: %.2f ms (goal %.2f ms, %s)" % (what, figure, goal, verdict), file=sys.stderr, flush=True)

    def bus_call_ms(self, application):
        """The median time of one request answered by the application's window."""
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

        def call(name, path, interface, method, arguments=None, signature=None):
            return bus.call_sync(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE,
                                 int(TIMEOUT * 1000), None).unpack()

        def name_of(bus_name, path):
            return call(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")))[0]

        applications = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                            "org.a11y.atspi.Accessible", "GetChildren")[0]
        for bus_name, path in applications:
            if name_of(bus_name, path) == application:
                window = call(bus_name, path, "org.a11y.atspi.Accessible", "GetChildAtIndex",
                              GLib.Variant("(i)", (0,)))[0]
                times = []
                for _ in range(200):
                    start = time.perf_counter()
                    name_of(*window)
                    times.append((time.perf_counter() - start) * 1000)
                return statistics.median(times)
        raise AssertionError("%s is not on the accessibility bus" % application)

    def test_speech_follows_each_key_within_its_goal(self):
        day_moves, tabs, where_am_i = [], [], []
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        for key, day in [("Right", (2026, 12, 23)), ("Down", (2026, 12, 30)), ("Left", (2026, 12, 29)),
                         ("Up", (2026, 12, 22)), ("Page_Down", (2027, 1, 22)), ("Page_Up", (2026, 12, 22)),
                         ("Right", (2026, 12, 23))]:
            dialog.press(key, spoken(*day), lags=day_moves)
        for reached in ["Month", "OK push button", "Today push button"]:
            dialog.press("KP_Enter", "", lags=where_am_i)
            dialog.press("Tab", reached, lags=tabs)
        ours_bus_ms = self.bus_call_ms("veldrin")
        dialog.press("Escape")
        dialog.finish()

        if shutil.which("zenity") is None:
            self.skipTest("zenity is not installed: nothing to measure beside")
        zenity = Dialog(DESKTOP, ["--calendar", "--day", "22", "--month", "12", "--year", "2026"],
                        command="zenity", opened=r"SPEECH OUTPUT: '.*(calendar|Calendar)")
        self.addCleanup(zenity.kill)
        zenity_tabs, zenity_where_am_i = [], []
        for _ in range(3):
            zenity.press("KP_Enter", "", lags=zenity_where_am_i)
            zenity.press("Tab", "", lags=zenity_tabs)
        zenity_bus_ms = self.bus_call_ms("zenity")
        zenity.press("Escape")
        zenity.finish()

        for name, lags in [("day moves", day_moves), ("Tab", tabs), ("Where Am I", where_am_i),
                           ("zenity Tab", zenity_tabs), ("zenity Where Am I", zenity_where_am_i)]:
            self.assertNotIn(None, lags, name)
            print("\n  %s: %s ms" % (name, ", ".join("%.0f" % lag for lag in lags)), file=sys.stderr, flush=True)
        print("\n  one bus call: %.3f ms (zenity %.3f ms)" % (ours_bus_ms, zenity_bus_ms), file=sys.stderr, flush=True)
        # A day is told as soon as its key is taken: a bus served on a timer
        # misses this by ten times, whatever the load.
        self.hold("day move, median", median(day_moves), DAY_MOVE_GOAL_MS)
        self.report("Tab, median", median(tabs), NEXT_TO_ZENITY_FACTOR * median(zenity_tabs))
        self.report("Where Am I, median", median(where_am_i), NEXT_TO_ZENITY_FACTOR * median(zenity_where_am_i))
        self.report("one bus call, median", ours_bus_ms, BUS_CALL_GOAL_MS)


if __name__ == "__main__":
    if sys.argv[1:2] != ["--inside"]:
        sys.exit(run_on_private_bus(os.path.abspath(__file__), sys.argv[1:]))
    COMMAND = sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)

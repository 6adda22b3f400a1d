"""What Orca says to a blind user choosing a date, key by key: both dialogs
run on a private desktop with Orca (orca_desktop.py), keys come from xdotool,
and the speech is read from Orca's debug log.

usage: orca_transcript_test.py VELDRIN_COMMAND [unittest arguments]
"""
import os
import re
import subprocess
import sys
import time
import unittest

from orca_desktop import Desktop
from private_session import finish_dialog, run_on_private_bus

COMMAND = None
TIMEOUT = 30.0


class Dialog:
    def __init__(self, desktop, arguments):
        self.desktop = desktop
        env = dict(desktop.env, VELDRIN_TODAY="2026-12-22", VELDRIN_INI="/nonexistent/veldrin-test.ini")
        since = desktop.transcript.mark()
        # No VELDRIN_ACCESSIBILITY: the bus says that a screen reader is on.
        self.process = subprocess.Popen([COMMAND] + arguments, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.opening = self.heard(since, r"SPEECH OUTPUT: '.* spin button\.")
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

    def press(self, key, expected=None):
        since = self.desktop.transcript.mark()
        self.desktop.key(key)
        return self.heard(since, None if expected is None else "SPEECH OUTPUT: '.*" + re.escape(expected))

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
    DESKTOP.stop()


class OrcaTest(unittest.TestCase):
    def open(self, arguments):
        dialog = Dialog(DESKTOP, arguments)
        self.addCleanup(dialog.kill)
        return dialog

    def assertSaidOnce(self, utterances, text):
        self.assertEqual(said(utterances, text), 1, utterances)


class CalendarWithOrca(OrcaTest):
    def test_each_key_is_heard_and_enter_on_ok_chooses(self):
        dialog = self.open(["calendar", "--date", "2026-12-22"])
        self.assertIn("Calendar dialog.", dialog.opening)
        self.assertSaidOnce(dialog.opening, "Year December 22, 2026 spin button.")
        self.assertSaidOnce(dialog.press("Right", "December 23, 2026"), "December 23, 2026")
        after_page_down = dialog.press("Page_Down", "January 23, 2027")
        self.assertSaidOnce(after_page_down, "January 23, 2027")
        self.assertNotIn("2027", after_page_down)
        self.assertIn("Month January 23, 2027 spin button.", dialog.press("Tab", "Month"))
        self.assertIn("OK push button.", dialog.press("Tab", "OK push button"))
        self.assertIn("Today push button.", dialog.press("Tab", "Today push button"))
        self.assertSaidOnce(dialog.press("space", "December 22, 2026"), "December 22, 2026")
        self.assertIn("Year December 22, 2026 spin button.", dialog.press("Tab", "Year"))
        self.assertEqual(dialog.type("2030"), ["2 ", "0 ", "3 ", "0 "])
        # Orca's Where Am I is Orca's: it reads what is typed, and the dialog
        # neither chooses nor closes.
        self.assertIn("spin button Year 2030.", dialog.press("KP_Enter", "spin button"))
        self.assertTrue(dialog.running())
        self.assertIn("Month December 22, 2030 spin button.", dialog.press("Tab", "Month"))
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


class RegionalCalendarWithOrca(OrcaTest):
    def test_each_spin_change_speaks_the_new_date(self):
        dialog = self.open(["calendar1", "--date", "2026-12-22"])
        self.assertTrue(any(u.endswith(" dialog.") for u in dialog.opening), dialog.opening)
        self.assertSaidOnce(dialog.opening, "Year December 22, 2026 spin button.")
        self.assertSaidOnce(dialog.press("Up", "December 22, 2027"), "December 22, 2027")
        self.assertSaidOnce(dialog.press("Down", "December 22, 2026"), "December 22, 2026")
        self.assertIn("Month December 22, 2026 spin button.", dialog.press("Tab", "Month"))
        self.assertSaidOnce(dialog.press("Up", "January 22, 2027"), "January 22, 2027")
        # The grid of days is one stop; the definition puts Close before Select.
        dialog.press("Tab")
        self.assertIn("Close push button.", dialog.press("Tab", "Close push button"))
        self.assertIn("Select push button.", dialog.press("Tab", "Select push button"))
        dialog.press("Return")
        self.assertEqual(dialog.finish()[:2], (0, "2027-01-22\n"))


if __name__ == "__main__":
    if sys.argv[1:2] != ["--inside"]:
        sys.exit(run_on_private_bus(os.path.abspath(__file__), sys.argv[1:]))
    COMMAND = sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)

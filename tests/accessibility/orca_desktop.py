"""A private desktop with the Orca screen reader, for hearing what a dialog
says to a blind user. Everything runs under a private HOME and XDG folders on
its own session bus: an X server, a window manager (for activation), the
accessibility bus, a speech server that speaks into libao's null driver, and
Orca writing what it would speak to its debug log.

As a program it measures any command, key by key ("type:TEXT" types TEXT;
ORCA_LOG=FILE keeps Orca's whole log):
    orca_desktop.py measure 'Right,Tab,shift+Tab,type:2030' COMMAND [ARGUMENTS...]
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import time

from private_session import run_on_private_bus, start_xvfb

# "SPEECH OUTPUT: 'text'", with the voice after it on some lines.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{.*\}|\[.*\])?$")
# Orca stamps its lines with the local time of day.
STAMPED_SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'")
KEY_PRESS = "KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT"
KEY_NAME = re.compile(r"^\s+keyval_name=\((.*)\)$")
KEY_TIME = re.compile(r"^\s+time=([0-9.]+)$")
STARTUP_TIMEOUT = 60.0


def wait_until(condition, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise RuntimeError("timed out waiting for " + what)


class Transcript:
    """What Orca says, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.lines = []

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                text = log.read()
        except FileNotFoundError:
            return
        end = text.rfind("\n") + 1
        self.offset += len(text[:end].encode("utf-8", errors="replace"))
        self.lines.extend(text[:end].splitlines())

    def mark(self):
        self.read()
        return len(self.lines)

    def spoken(self, since=0):
        self.read()
        return [m.group(1) for m in map(SPEECH.search, self.lines[since:]) if m]

    def log_since(self, since=0):
        self.read()
        return self.lines[since:]

    def lag_ms(self, since, key):
        """From the first press of `key` logged since `since` to the first speech
        after it that is not the key's own echo (an echo ends in a blank), in
        milliseconds by Orca's own clock; None when either is missing."""
        lines = self.log_since(since)
        pressed = None
        for at, line in enumerate(lines):
            if pressed is None:
                if line.startswith(KEY_PRESS):
                    block = lines[at + 1:at + 14]
                    names = [m.group(1) for m in map(KEY_NAME.match, block) if m]
                    times = [float(m.group(1)) for m in map(KEY_TIME.match, block) if m]
                    if names and times and names[0] == key:
                        stamp = datetime.datetime.fromtimestamp(times[0])
                        pressed = stamp.hour * 3600 + stamp.minute * 60 + stamp.second + stamp.microsecond / 1e6
                continue
            match = STAMPED_SPEECH.match(line)
            if match and not match.group(4).endswith(" "):
                spoken = int(match.group(1)) * 3600 + int(match.group(2)) * 60 + float(match.group(3))
                return ((spoken - pressed) % 86400) * 1000
        return None

    def wait_for(self, pattern, since=0, timeout=20.0):
        """Waits until a log line since `since` matches; whether one did."""
        expression = re.compile(pattern)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.read()
            if any(expression.search(line) for line in self.lines[since:]):
                return True
            time.sleep(0.05)
        return False

    def settle(self, since, quiet=0.8, timeout=8.0):
        """Waits until Orca has logged something since `since` and then been
        quiet for `quiet` seconds (or the timeout passed)."""
        end = time.monotonic() + timeout
        last_count, last_change = -1, time.monotonic()
        while time.monotonic() < end:
            count = self.mark()
            if count != last_count:
                last_count, last_change = count, time.monotonic()
            elif count > since and time.monotonic() - last_change >= quiet:
                return
            time.sleep(0.05)


class Desktop:
    """The X server, window manager, accessibility bus, speech and Orca; run
    inside dbus-run-session with the private environment."""

    def __init__(self):
        self.folder = os.environ["HOME"]
        self.processes = []
        self.env = dict(os.environ)
        self.log_path = os.path.join(self.folder, "orca.log")
        self.transcript = Transcript(self.log_path)

    def start(self):
        self.env["DISPLAY"] = start_xvfb(self._spawn)[1]
        self._spawn(["openbox", "--sm-disable"])
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        for schema, key in (("org.gnome.desktop.interface", "toolkit-accessibility"),
                            ("org.gnome.desktop.a11y.applications", "screen-reader-enabled")):
            subprocess.run(["gsettings", "set", schema, key, "true"], env=self.env, check=True)
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + self._start_speech()
        self._start_orca()
        return self

    def _spawn(self, command, **options):
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env, **options)
        self.processes.append(process)
        return process

    def _start_speech(self):
        # The machine has no sound device: libao's null driver takes the sound.
        with open(os.path.join(self.folder, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        config = os.path.join(self.folder, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config, symlinks=True)
        conf = os.path.join(config, "speechd.conf")
        with open(conf) as source:
            text = source.read()
        text = re.sub(r'(?m)^\s*#?\s*AudioOutputMethod\s.*$', 'AudioOutputMethod "libao"', text, count=1)
        with open(conf, "w") as target:
            target.write(text)
        socket = os.path.join(self.folder, "speechd.sock")
        self._spawn(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", socket, "-C", config,
                     "-L", os.path.join(self.folder, "speechd-log")])
        wait_until(lambda: os.path.exists(socket), STARTUP_TIMEOUT, "the speech server")
        return socket

    def _start_orca(self):
        prefs = os.path.join(self.folder, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        # Orca opens its log block-buffered and loses the tail when it stops; a
        # line-buffered log can be read while it runs. Orca also refuses to
        # start beside (or with --replace kills) every other Orca of the same
        # user on the machine, the user's own screen reader included; this one
        # keeps to its own session.
        launcher = ("import builtins, runpy, sys\n"
                    "log = sys.argv[1]\n"
                    "plain_open = builtins.open\n"
                    "def line_buffered(file, mode='r', *rest, **named):\n"
                    "    if file == log and 'w' in mode:\n"
                    "        return plain_open(file, mode, buffering=1, encoding='utf-8')\n"
                    "    return plain_open(file, mode, *rest, **named)\n"
                    "builtins.open = line_buffered\n"
                    "sys.argv = ['orca', '--debug', '--debug-file', log, '-u', sys.argv[2]]\n"
                    "main = runpy.run_path('/usr/bin/orca', run_name='orca_launcher')['main']\n"
                    "main.__globals__['otherOrcas'] = lambda: []\n"
                    "sys.exit(main())\n")
        self.orca = self._spawn([sys.executable, "-c", launcher, self.log_path, prefs])
        if not self.transcript.wait_for(r"SPEECH OUTPUT: '.*[Ss]creen reader on", timeout=STARTUP_TIMEOUT):
            raise RuntimeError("Orca did not start:\n" + "\n".join(self.transcript.log_since()[-30:]))

    def key(self, name):
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env, check=True, timeout=30)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "150", text], env=self.env, check=True, timeout=30)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def measure(keys, command):
    """Prints what Orca says when `command` opens and after each key."""
    desktop = Desktop().start()
    try:
        since = desktop.transcript.mark()
        program = subprocess.Popen(command, env=desktop.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        desktop.transcript.settle(since, quiet=2.0, timeout=20)
        print("(opens):", desktop.transcript.spoken(since))
        for key in keys:
            since = desktop.transcript.mark()
            if key.startswith("type:"):
                desktop.type(key[5:])
            else:
                desktop.key(key)
            desktop.transcript.settle(since, quiet=1.2, timeout=6)
            print(key + ":", desktop.transcript.spoken(since))
        time.sleep(0.5)
        if program.poll() is None:
            program.terminate()
        out, err = program.communicate(timeout=10)
        print("exit", program.returncode, "stdout", repr(out), "stderr", repr(err[-500:]))
        if os.environ.get("ORCA_LOG"):
            shutil.copy(desktop.log_path, os.environ["ORCA_LOG"])
    finally:
        desktop.stop()


if __name__ == "__main__":
    if sys.argv[1:2] == ["--inside"]:
        if sys.argv[2] == "measure":
            measure(sys.argv[3].split(","), sys.argv[4:])
    else:
        sys.exit(run_on_private_bus(os.path.abspath(__file__), sys.argv[1:]))

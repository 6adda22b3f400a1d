"""A private session for tests that start a session bus: HOME and the XDG
folders point into a fresh folder before dbus-run-session starts, so the
settings service the bus starts reads and writes there, never the settings of
the user who runs the tests (a screen-reader user's own desktop says that a
screen reader is on)."""
import os
import shutil
import subprocess
import sys
import tempfile


def private_environment(folder):
    """HOME and the XDG folders in `folder`, so that the settings service the bus
    starts writes there and not into the user's own settings."""
    env = dict(os.environ)
    for variable in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                     "SPEECHD_ADDRESS", "VELDRIN_ACCESSIBILITY"):
        env.pop(variable, None)
    env["HOME"] = folder
    for variable, name in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                           ("XDG_CACHE_HOME", "cache"), ("XDG_STATE_HOME", "state"),
                           ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(folder, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[variable] = path
    env["LC_ALL"] = "C.UTF-8"
    env["NO_AT_BRIDGE"] = "0"
    return env


def run_on_private_bus(script, arguments):
    """Runs `script --inside ARGUMENTS` in a fresh private home on its own bus;
    its exit status."""
    folder = tempfile.mkdtemp(prefix="veldrin-session-")
    try:
        env = private_environment(folder)
        return subprocess.call(["dbus-run-session", "--", sys.executable, script, "--inside"] + arguments, env=env)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def start_xvfb(spawn=subprocess.Popen):
    """An Xvfb on a display it picks itself: the process and the display's name.
    `spawn` starts it as Popen does (a caller may keep the process with its own)."""
    read, write = os.pipe()
    process = spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                    pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return process, ":" + number.decode().strip()


def finish_dialog(process, timeout):
    """The dialog's exit status and what it printed, once it has ended."""
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        raise AssertionError("the dialog did not end: " + err)
    return process.returncode, out, err

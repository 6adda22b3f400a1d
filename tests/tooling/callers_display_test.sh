#!/usr/bin/env bash
# The test programs run by hand from a desktop terminal: with DISPLAY naming a
# live X server and WAYLAND_DISPLAY a live socket, each finishes and none of
# them opens a window on that server or connects to that socket.
#   callers_display_test.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/case_runner.sh" "$1"
build=$(cd "$2" && pwd)
command -v Xvfb >/dev/null && command -v xev >/dev/null || { echo "SKIP: needs Xvfb and xev"; exit 0; }

# The caller's X server, and a watcher of every window made on it.
Xvfb -displayfd 1 -nolisten tcp -screen 0 800x600x24 >"$work/display" 2>/dev/null &
server=$!
trap 'kill $server $watcher $listener 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=:$(head -1 "$work/display")
DISPLAY=$display xev -root -event substructure >"$work/events" 2>&1 &
watcher=$!
# The caller's compositor: a socket that notes each connection.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8)
while True:
    c, _ = s.accept(); open(sys.argv[2], "a").write("connected\n")
' "$XDG_RUNTIME_DIR/wayland-callers" "$work/wayland" &
listener=$!
sleep 0.3

# Programs whose tests want no screen; the screen tests start their own servers.
for program in test_windows test_calendar test_regional test_render test_embedding test_drivers_script test_services; do
  out=$(DISPLAY=$display WAYLAND_DISPLAY=wayland-callers timeout 120 "$build/bin/$program" 2>&1)
  status=$?
  [ $status -eq 0 ] || fail "$program with the caller's display exits $status: $(tail -5 <<<"$out")"
done
sleep 0.2
grep -q CreateNotify "$work/events" && fail "a window was made on the caller's display: $(grep -A3 CreateNotify "$work/events" | head -8)"
[ -s "$work/wayland" ] && fail "a test connected to the caller's Wayland socket"
finish

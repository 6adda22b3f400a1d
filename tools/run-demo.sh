#!/usr/bin/env bash
# make run: the calendar on the display when there is one, else a short
# scripted demo of the same dialog.
set -euo pipefail
build=${1:?usage: run-demo.sh BUILD_DIR}
veldrin="$build/bin/veldrin"
if [ ! -x "$veldrin" ]; then
  echo "run-demo: $veldrin is not built" >&2
  exit 2
fi

status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Pick a date in the calendar window (Enter or a double click chooses, Esc cancels)."
  chosen=$("$veldrin" calendar --title "Pick a date" --format '%A %d %B %Y') || status=$?
  case $status in
    0) echo "chosen: $chosen" ;;
    1) echo "nothing chosen" ;;
    *) exit "$status" ;;
  esac
  exit 0
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running a headless demo script."
script='dump; key Right; key Down; key PageDown; dump; key Enter'
echo "script: $script"
output=$("$veldrin" calendar --title "Demo" --events "$script" --report) || status=$?
if [ "$status" -gt 1 ]; then exit "$status"; fi
# Each dump is the window's whole state as one JSON line; the demo shows its title and status bar.
sed -E 's/^\{"title":("[^"]*"),"status":("[^"]*").*$/dump: title \1, status bar \2/' <<<"$output"
chosen=$(sed -n 's/^date=//p' <<<"$output")
echo "chosen: ${chosen:-nothing}"

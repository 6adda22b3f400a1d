#!/usr/bin/env bash
# Runs the dialog benchmarks, the soak and bench/first-frame against a built
# tree and prints one table with the goals.
#   bench/run.sh BUILD_DIR [FIRST_FRAME_RUNS [OTHER_BUILD_DIR]]
# OTHER_BUILD_DIR: a second build whose command is measured in the same rounds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench/run.sh BUILD_DIR [FIRST_FRAME_RUNS]}" && pwd)
runs=${2:-15}
compare=()
[ -n "${3:-}" ] && compare=(--compare "$(cd "$3" && pwd)")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for program in bench_dialogs veldrin_soak first-frame-watch floor-window floor-window-xlib; do
  [ -x "$build/bench/$program" ] || { echo "bench: $build/bench/$program is missing; build with Google Benchmark, libX11 and xcb" >&2; exit 2; }
done

echo "bench: Google Benchmark programs..." >&2
"$build/bench/bench_dialogs" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_out="$out/dialogs.json" --benchmark_out_format=json >/dev/null
echo "bench: soak..." >&2
soak_status=0
"$build/bench/veldrin_soak" 10000 >"$out/soak.txt" 2>&1 || soak_status=$?
echo "$soak_status" >"$out/soak.status"
echo "bench: first frame ($runs runs each)..." >&2
"$here/first-frame" "$build" --runs "$runs" "${compare[@]}" --json "$out/first-frame.json" >/dev/null
if command -v sway >/dev/null && [ -e "$build/lib/libcwwayland.so.1" ]; then
  echo "bench: first frame under a headless sway ($runs runs each)..." >&2
  "$here/first-frame-wayland" "$build" --runs "$runs" "${compare[@]}" --json "$out/first-frame-wayland.json" >/dev/null
fi
if /usr/bin/python3 -c "import pyatspi" 2>/dev/null && command -v dbus-run-session >/dev/null; then
  echo "bench: one accessibility-bus call..." >&2
  "$here/bus-call" "$build" --json "$out/bus-call.json" >/dev/null 2>&1 || true
fi

python3 - "$out" <<'PY'
import json, os, re, sys
out = sys.argv[1]
dialogs = json.load(open(os.path.join(out, "dialogs.json")))
frame = json.load(open(os.path.join(out, "first-frame.json")))
soak = open(os.path.join(out, "soak.txt")).read()
soak_ok = open(os.path.join(out, "soak.status")).read().strip() == "0"

rows = []
def row(what, value, goal="", verdict=""):
    rows.append((what, value, goal, verdict))

def unit(ns):
    return f"{ns / 1e3:.2f} µs" if ns < 1e6 else f"{ns / 1e6:.3f} ms"

goals_ns = {"BM_CalendarCall": 50e3, "BM_KeyPress": 1e6}
for b in dialogs["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    ns = b["real_time"] * scale
    label = name + (f" ({b['label']})" if b.get("label") else "")
    goal = next((g for k, g in goals_ns.items() if name.startswith(k)), None)
    extra = f", {1e9 / ns:,.0f} calls/s" if name.startswith("BM_Calendar") else ""
    if b.get("keys"):
        extra = f", {unit(ns / b['keys'])} a key"
    if goal:
        row(label, unit(ns) + extra, f"< {unit(goal)}", "met" if ns < goal else "NOT met")
    else:
        row(label, unit(ns) + extra)

def frame_rows(frame, where):
    for name, r in frame["programs"].items():
        what = {"veldrin": "veldrin calendar", "zenity": "zenity --calendar", "yad": "yad --calendar",
                "veldrin (cold)": "veldrin calendar, cold font cache"}.get(name, name)
        value = f"{r['first_frame_ms']:.1f} ms complete"
        if r.get("first_pixels_ms") is not None:
            value += f" ({r['first_pixels_ms']:.1f} first pixels)"
        elif r.get("mapped_ms") is not None:
            value += f" ({r['mapped_ms']:.1f} mapped)"
        value += f", {r['peak_rss_kib'] / 1024:.1f} MiB"
        if r.get("self_report_ms") is not None:
            value += f", own report {r['self_report_ms']:.1f} ms"
        row(f"exec to frame, peak RSS{where}: {what}", value)
    for g in frame["goals"]:
        if g["goal"] is None:
            row(f"ratio {g['name']}{where}", f"{g['ratio']:.3f}")
        else:
            row(f"ratio {g['name']}{where}", f"{g['ratio']:.3f}", f"<= {g['goal']:.3f}",
                "met" if g["ratio"] <= g["goal"] else "NOT met")

frame_rows(frame, "")
wayland = os.path.join(out, "first-frame-wayland.json")
if os.path.exists(wayland):
    frame_rows(json.load(open(wayland)), " (Wayland)")

bus = os.path.join(out, "bus-call.json")
if os.path.exists(bus):
    b = json.load(open(bus))
    row("one accessibility-bus call (Component.GetExtents)", f"{b['median_ms']:.3f} ms", "<= 0.300 ms",
        "met" if b["median_ms"] <= 0.3 else "NOT met")
    row("idle dialog with accessibility on", f"{b['idle_wakeups_per_s']:.1f} wake-ups/s")

m = re.search(r"\(([+-]\d+) KiB\); heap in use ([+-]\d+) bytes", soak)
if m:
    row("soak 10,000 + 10,000 calls", f"RSS {m.group(1)} KiB, heap {m.group(2)} B after warm-up", "flat",
        "met" if soak_ok else "NOT met")
else:
    row("soak 10,000 + 10,000 calls", soak.strip().splitlines()[-1] if soak.strip() else "failed", "flat", "NOT met")

widths = [max(len(r[i]) for r in rows + [("measure", "median", "goal", "")]) for i in range(4)]
line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
print(line(("measure", "median", "goal", "")))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(line(r))
PY

# What the tooling tests share, sourced with the test's SOURCE_DIR argument:
# the tree as $source, a scratch directory as $work, failures counted by fail
# and reported by finish.
set -uo pipefail
[ $# -ge 1 ] && [ -d "$1" ] || { echo "usage: $(basename "$0") SOURCE_DIR" >&2; exit 2; }
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  [ $failures -eq 0 ] && echo "$(basename "$0"): all cases pass"
  exit $((failures > 0))
}

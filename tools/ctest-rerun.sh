#!/usr/bin/env bash
# Runs a build's tests in parallel, then each test that failed there once more
# on its own: tests that drive a real window under Xvfb lean on timing and,
# with every core busy and the sanitizers slowing each program, can miss.
#   tools/ctest-rerun.sh BUILD_DIR [CTEST_ARGUMENTS...]
# Exits 1 when a test failed on its re-run too. The names of the tests that
# passed only on their re-run go to BUILD_DIR/passed-on-rerun.txt (one a line,
# empty when there are none) and to standard error; they do not fail the run.
set -euo pipefail

build=$(cd "${1:?usage: tools/ctest-rerun.sh BUILD_DIR [CTEST_ARGUMENTS...]}" && pwd)
shift
parallel_log=$build/ctest-parallel.log
rerun_log=$build/ctest-rerun.log
passed_on_rerun=$build/passed-on-rerun.txt
: >"$passed_on_rerun"

if (cd "$build" && ctest -j "$(nproc)" --output-on-failure "$@") >"$parallel_log" 2>&1; then
  tail -n 3 "$parallel_log"
  exit 0
fi
# ctest's summary lines: "	 12 - name (Failed)".
failed=$(sed -n -E 's/^\s+[0-9]+ - ([^ ]+) \(.*\)$/\1/p' "$parallel_log")
if [ -z "$failed" ]; then
  cat "$parallel_log" >&2
  exit 1
fi
sed 's/^/ctest-rerun: failed in the parallel run: /' <<<"$failed" >&2
# What the failed tests printed there: the reason is often only in that run.
sed -n -E '/\*\*\*(Failed|Timeout|Exception)/,/^ +Start +[0-9]+:/p' "$parallel_log" | grep -v -E '^ +Start +[0-9]+:' | tail -n 200 >&2 || true
# By name, not by number: ctest numbers the tests again when some are excluded.
pattern="^($(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$failed" | paste -sd '|'))\$"
status=0
(cd "$build" && ctest -R "$pattern" --output-on-failure "$@") 2>&1 | tee "$rerun_log" || status=1
# ctest's progress lines: "  3/7 Test  #12: name ......   Passed    0.50 sec".
sed -n -E 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) \.* *Passed .*/\1/p' "$rerun_log" >"$passed_on_rerun"
while read -r name; do
  echo "ctest-rerun: passed only on its re-run: $name" >&2
done <"$passed_on_rerun"
exit $status

#!/usr/bin/env bash
# The whole test suite and the soak under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build directory of their own.
#   tools/sanitize-tests.sh [BUILD_DIR] [SOAK_CALLS]
# Fails on any failing test and on any sanitizer report, including reports
# from programs that the tests start (the reports are written to log files,
# so a test that expects a failing command cannot hide one). Tests that
# passed only when run a second time are named in the closing lines.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # the steps below change directory
soak_calls=${2:-1000}
logs=$build/sanitizer-reports

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRIN_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

rm -rf "$logs"
mkdir -p "$logs"
suppressions=$root/tools/lsan-third-party.supp
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0:log_path=$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"

# install.package links an ordinary host against the installed libraries,
# which in this build carry the sanitizers; it runs in the plain build only.
# A test that fails in the parallel run gets one more run on its own (see
# tools/ctest-rerun.sh). One that passes there is named at the end but does
# not fail the script: the sanitizers' reports of its failed run are kept and
# fail it as any report does, and what is left is a missed timing under load.
status=0
"$root/tools/ctest-rerun.sh" "$build" -E '^install\.package$' || status=1
passed_on_rerun=$(paste -sd ' ' "$build/passed-on-rerun.txt")

if [ -x "$build/bench/veldrin_soak" ]; then
  "$build/bench/veldrin_soak" "$soak_calls" || status=1
else
  echo "sanitize-tests: no soak program (Google Benchmark not found?)" >&2
fi

reports=$(find "$logs" -type f | sort)
if [ -n "$reports" ]; then
  echo "sanitize-tests: sanitizer reports:" >&2
  for report in $reports; do
    echo "=== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
if [ -n "$passed_on_rerun" ]; then
  echo "sanitize-tests: passed only on their re-run (not counted as failures): $passed_on_rerun" >&2
fi
if [ $status -eq 0 ]; then
  echo "sanitize-tests: all tests pass with no sanitizer report${passed_on_rerun:+, $(wc -l <"$build/passed-on-rerun.txt") of them only on a re-run}"
fi
exit $status

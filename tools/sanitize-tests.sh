#!/usr/bin/env bash
# The whole test suite and the soak under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build directory of their own.
#   tools/sanitize-tests.sh [BUILD_DIR] [SOAK_CALLS]
# Fails on any failing test and on any sanitizer report, including reports
# from programs that the tests start (the reports are written to log files,
# so a test that expects a failing command cannot hide one).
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
# Tests that drive a real window under Xvfb lean on timing; with every core
# busy and the sanitizers slowing each program, they can miss. A test that
# fails in the parallel run gets one more run on its own; it fails the script
# only when it fails there too.
status=0
if ! (cd "$build" && ctest -j "$(nproc)" -E '^install\.package$' >"$build/ctest-parallel.log" 2>&1); then
  grep -E '^\s+[0-9]+ - ' "$build/ctest-parallel.log" | sed 's/^/sanitize-tests: failed in the parallel run:/' >&2 || true
  (cd "$build" && ctest --rerun-failed --output-on-failure) || status=1
else
  tail -n 3 "$build/ctest-parallel.log"
fi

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
if [ $status -eq 0 ]; then
  echo "sanitize-tests: all tests pass with no sanitizer report"
fi
exit $status

#!/usr/bin/env bash
# The tests of hosts that call the dialogs from several threads, under
# ThreadSanitizer, in a build directory of their own.
#   tools/tsan-tests.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tsan}
mkdir -p "$build"
build=$(cd "$build" && pwd)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRIN_TSAN=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target test_embedding
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
(cd "$build" && VELDRIN_INI=/nonexistent/veldrin-test.ini LC_ALL=C.UTF-8 ./bin/test_embedding)
echo "tsan-tests: the threaded host tests pass with no race reported"

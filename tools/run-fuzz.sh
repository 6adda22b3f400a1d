#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 in their own build directory,
# replays every regression input, then runs each target for a while.
#   tools/run-fuzz.sh [-t SECONDS] [-j PARALLEL] [-b BUILD_DIR] [TARGET...]
# SECONDS defaults to 60 (0 only replays the regressions and seeds). Exits
# non-zero when any target crashes; what it found is kept under
# BUILD_DIR/fuzz-artifacts/<target>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
parallel=${FUZZ_PARALLEL:-6}
build=${FUZZ_BUILD:-$root/build-fuzz}
all_targets=(definition record ini script command_line dialogs ico elf_check)

while getopts "t:j:b:h" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,8p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
mkdir -p "$build"
build=$(cd "$build" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

for tool in clang-14 clang++-14; do
  command -v $tool >/dev/null || { echo "run-fuzz: $tool is missing (make deps installs it)" >&2; exit 2; }
done

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELDRIN_FUZZ=ON -DVELDRIN_SANITIZE=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
mkdir -p "$build"
if ! cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}") >"$build/fuzz-build.log" 2>&1; then
  tail -n 40 "$build/fuzz-build.log" >&2
  echo "run-fuzz: the fuzz targets do not build; see $build/fuzz-build.log" >&2
  exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export VELDRIN_INI=/nonexistent/veldrin-fuzz.ini

failed=()

# Regressions and seeds first: each input once.
for target in "${targets[@]}"; do
  inputs=()
  for directory in "$root/fuzz/regressions/$target" "$root/fuzz/corpus/$target"; do
    [ -d "$directory" ] && while IFS= read -r -d '' file; do inputs+=("$file"); done \
      < <(find "$directory" -type f ! -name '*.md' -print0)
  done
  [ ${#inputs[@]} -gt 0 ] || continue
  if ! "$build/fuzz/fuzz_$target" "${inputs[@]}" >"$build/fuzz-replay-$target.log" 2>&1; then
    echo "run-fuzz: $target fails on a stored input; see $build/fuzz-replay-$target.log" >&2
    failed+=("$target")
  fi
done

if [ "$seconds" -gt 0 ]; then
  running=0
  for target in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$target
    artifacts=$build/fuzz-artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    [ -d "$root/fuzz/corpus/$target" ] && seeds=("$root/fuzz/corpus/$target")
    rm -f "$build/fuzz-$target.rc"
    (
      status=0
      "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" \
        >"$build/fuzz-$target.log" 2>&1 || status=$?
      echo $status >"$build/fuzz-$target.rc"
    ) &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
  done
  wait
  for target in "${targets[@]}"; do
    if [ "$(cat "$build/fuzz-$target.rc" 2>/dev/null)" = 0 ]; then
      execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$target.log" | grep -o '[0-9]*$' || echo "?")
      printf 'run-fuzz: %-13s ok, %s runs in %ss\n' "$target" "$execs" "$seconds"
    else
      echo "run-fuzz: $target crashed; see $build/fuzz-$target.log and $build/fuzz-artifacts/$target/" >&2
      failed+=("$target")
    fi
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: failures in: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: all targets clean"

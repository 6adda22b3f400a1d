#!/usr/bin/env bash
# tools/ctest-rerun.sh on a project of three tests: one that passes, one that
# fails only on its first run and one that always fails.
#   ctest_rerun_test.sh SOURCE_DIR
. "$(dirname "$0")/case_runner.sh" "$@"

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(Rerun NONE)
enable_testing()
add_test(NAME steady.pass COMMAND true)
add_test(NAME once.flaky COMMAND sh -c "[ -e seen ] || { touch seen; exit 1; }")
add_test(NAME steady.fail COMMAND false)
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null || { echo "FAIL: the project does not configure"; exit 1; }

# Which tests run, the exit status, and what passed-on-rerun.txt must hold.
while IFS=';' read -r exclude status flaky; do
  rm -f "$work/build/seen"
  out=$("$source/tools/ctest-rerun.sh" "$work/build" -E "$exclude" 2>&1)
  got=$?
  what="excluding '$exclude'"
  [ "$got" = "$status" ] || fail "$what: exit $got, not $status: $out"
  [ "$(paste -sd ' ' "$work/build/passed-on-rerun.txt")" = "$flaky" ] ||
    fail "$what: passed-on-rerun.txt holds '$(cat "$work/build/passed-on-rerun.txt")', not '$flaky'"
  for name in $flaky; do
    grep -qx "ctest-rerun: passed only on its re-run: $name" <<<"$out" || fail "$what: $name is not named: $out"
  done
done <<'CASES'
^steady\.fail$;0;once.flaky
^$;1;once.flaky
flaky|pass;1;
flaky|^steady\.fail$;0;
^steady\.pass$;1;once.flaky
CASES

finish

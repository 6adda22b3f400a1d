#!/usr/bin/env bash
# VELDRIN_SDL as tools/build-sdl2.sh and cmake/VeldrinSDL.cmake read it, with
# a source and a prefix that do not exist, so nothing is fetched or built and
# the shared build in .deps is never looked at.
#   sdl_choice_test.sh SOURCE_DIR
. "$(dirname "$0")/case_runner.sh" "$@"

# The script: choice, exit status, how many lines it says, a word they hold.
while read -r choice status lines word; do
  out=$(VELDRIN_SDL=$choice VELDRIN_SDL2_SOURCE=$work/no-such-source "$source/tools/build-sdl2.sh" "$work/sdl2-$choice" 2>&1)
  got=$?
  count=$(printf '%s' "$out" | grep -c '' || true)
  [ "$got" = "$status" ] || fail "build-sdl2.sh with VELDRIN_SDL=$choice exits $got, not $status: $out"
  [ "$count" = "$lines" ] || fail "build-sdl2.sh with VELDRIN_SDL=$choice says $count lines, not $lines: $out"
  [ "$word" = - ] || grep -q -- "$word" <<<"$out" || fail "build-sdl2.sh with VELDRIN_SDL=$choice does not say '$word': $out"
  [ ! -e "$work/sdl2-$choice/install" ] || fail "build-sdl2.sh with VELDRIN_SDL=$choice left an install behind"
done <<'CASES'
static 1 1 VELDRIN_SDL=static
auto   0 1 system's
system 0 0 -
bogus  2 1 must
CASES

# The CMake module, in a project of its own.
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(SdlChoice LANGUAGES C)
find_package(PkgConfig REQUIRED)
include("$source/cmake/VeldrinSDL.cmake")
CMAKE
while read -r choice status linked word; do
  build=$work/build-$choice
  out=$(env -u VELDRIN_SDL cmake -S "$work/project" -B "$build" -DVELDRIN_SDL="$choice" \
        -DVELDRIN_SDL2_PREFIX="$work/no-such-prefix" 2>&1 >/dev/null)
  got=$?
  [ "$got" = "$status" ] || fail "cmake with VELDRIN_SDL=$choice exits $got, not $status: $out"
  if [ "$linked" != - ]; then
    grep -qx "VELDRIN_SDL_LINKED:INTERNAL=$linked" "$build/CMakeCache.txt" ||
      fail "cmake with VELDRIN_SDL=$choice does not record '$linked' as linked"
  fi
  if [ "$word" = - ]; then
    [ -z "$out" ] || fail "cmake with VELDRIN_SDL=$choice says something: $out"
  else
    grep -q -- "$word" <<<"$out" || fail "cmake with VELDRIN_SDL=$choice does not say '$word': $out"
  fi
done <<'CASES'
static 1 - VELDRIN_SDL=static
auto   0 system no static build
system 0 system -
bogus  1 - must be static
CASES

# auto's note is one line, whatever CMake adds around it.
out=$(env -u VELDRIN_SDL cmake -S "$work/project" -B "$work/build-auto-again" -DVELDRIN_SDL2_PREFIX="$work/no-such-prefix" 2>&1 >/dev/null)
[ "$(grep -c 'SDL2' <<<"$out")" = 1 ] || fail "auto says more than one line about SDL2: $out"

finish

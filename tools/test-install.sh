#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds the example hosts against
# it with nothing but pkg-config and find_package: the installed package must
# work on its own.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
pcdir=$(dirname "$(find "$prefix" -name veldrin.pc | head -n 1)")
export PKG_CONFIG_PATH="$pcdir"
# The screen-reader module lies beside the runtime, where the runtime looks for it.
runtime=$(find "$prefix" -name libcwrun.so.1 | head -n 1)
test -e "$(dirname "$runtime")/libcwaccess.so.1"
export VELDRIN_TODAY=2026-12-22 VELDRIN_INI=/nonexistent/veldrin.ini
unset DISPLAY WAYLAND_DISPLAY

# A private prefix: the package carries no rpath, so the hosts are linked
# with one, as its users are told to.
rpath="-Wl,-rpath,$(pkg-config --variable=libdir veldrin)"
! pkg-config --libs veldrin | grep -q rpath
cc -Wall -Wextra -Werror -o "$work/host_c" "$source/examples/host.c" $(pkg-config --cflags --libs veldrin) "$rpath"
out=$("$work/host_c" 'key Right; key Enter' 'key Enter')
echo "$out"
grep -qx 'CALENDAR: 739973 (Dec 23, 2026)' <<<"$out"
grep -qx 'CALENDAR1: 739973' <<<"$out"
grep -qx 'request=42 response=0' <<<"$out"

# A host that includes the headers, links with pkg-config alone and calls the
# dialogs directly: the library starts when the program does.
cc -Wall -Wextra -Werror -o "$work/direct_c" "$source/examples/direct_host.c" $(pkg-config --cflags --libs veldrin) "$rpath"
out=$(VELDRIN_EVENTS='key Right; key Enter; key Enter' "$work/direct_c")
echo "$out"
grep -qx 'CALENDAR: 739973' <<<"$out"
grep -qx 'CALENDAR1: 739973' <<<"$out"
out=$("$work/direct_c")
echo "$out"
grep -qx 'CALENDAR: 0 (no display (DISPLAY and WAYLAND_DISPLAY are unset) and no script (VELDRIN_EVENTS))' <<<"$out"

# The display goes away while the dialog is open: the call returns, the host
# goes on and prints why.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  server=$!
  read -r -t 10 number <&"$displayfd"
  DISPLAY=":$number" "$work/direct_c" >"$work/lost.out" 2>&1 &
  host=$!
  DISPLAY=":$number" timeout 10 xdotool search --sync --onlyvisible --name 'Pick a day' >/dev/null
  kill "$server"; wait "$server" || true
  wait "$host"
  cat "$work/lost.out"
  grep -qx "CALENDAR: 0 (the connection to display :$number was lost)" "$work/lost.out"
  grep -q '^CALENDAR1: 0 (the connection to display' "$work/lost.out"
fi

# Both C hosts free what they took: LeakSanitizer finds nothing.
if cc -fsanitize=address -o "$work/asan_probe" -x c - <<<'int main(void){return 0;}' 2>/dev/null; then
  for example in host direct_host; do
    cc -fsanitize=address -g -o "$work/${example}_asan" "$source/examples/$example.c" $(pkg-config --cflags --libs veldrin) "$rpath"
  done
  # fontconfig loses a few bytes of its own (tools/lsan-third-party.supp).
  export LSAN_OPTIONS="suppressions=$source/tools/lsan-third-party.supp:print_suppressions=0"
  export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
  "$work/host_asan" 'key Right; key Enter' 'key Enter' >/dev/null
  VELDRIN_EVENTS='key Enter; key Enter' "$work/direct_host_asan" >/dev/null
  unset ASAN_OPTIONS LSAN_OPTIONS
  echo "the C hosts are clean under LeakSanitizer"
fi

# The headers live in include/veldrin/; a host that includes <veldrin.h>
# builds all the same.
test -f "$prefix/include/veldrin/veldrin.h" && test -f "$prefix/include/veldrin/cwrun.h"
test ! -e "$prefix/include/cwrun.h"
printf '#include <veldrin.h>\n#include <cwrun.h>\nint main(void) { return cwrun_date_from_ymd(2026, 12, 22) != 739972 || VELDRIN_ORDINAL_CALENDAR1 != 2; }\n' >"$work/old_style.c"
cc -Wall -Wextra -Werror -o "$work/old_style" "$work/old_style.c" $(pkg-config --cflags --libs veldrin)
# Without an rpath the loader finds the library through LD_LIBRARY_PATH.
LD_LIBRARY_PATH="$(pkg-config --variable=libdir veldrin)" "$work/old_style"

# What the C interface promises: dates both ways, UTF-8 titles, and a cut
# library refused with a reason.
cc -Wall -Wextra -Werror -o "$work/installed_host" "$source/tests/embedding/installed_host.c" \
  $(pkg-config --cflags --libs veldrin) "$rpath"
mkdir "$work/cuts"
"$work/installed_host" "$(pkg-config --variable=libdir veldrin)/libveldrin.so.1" "$work/cuts" | tee "$work/installed.out"

# The catalogues are installed where the installed runtime finds them: the
# labels come in the locale's language, set from C or by VELDRIN_NAMES, and the
# results and the handed-over text are what they always were.
test -f "$prefix/share/locale/de/LC_MESSAGES/veldrin.mo" && test -f "$prefix/share/locale/zh_TW/LC_MESSAGES/veldrin.mo"
if [ -f "$build/test-locales/de_DE.UTF-8/LC_TIME" ]; then
  in_german() { env -u LANGUAGE -u LANG LOCPATH="$build/test-locales" LC_ALL=de_DE.UTF-8 "$@"; }
  in_german "$work/installed_host" "$(pkg-config --variable=libdir veldrin)/libveldrin.so.1" "$work/cuts" >"$work/installed.out"
  grep -q '"kind":"button",[^}]*"text":"Ende"' "$work/installed.out"
  out=$(in_german VELDRIN_NAMES=locale VELDRIN_EVENTS='dump; key Right; key Enter; dump; key Enter' "$work/direct_c")
  grep -q '^{"title":"Pick a day",' <<<"$out"
  grep -q '"kind":"button",[^}]*"text":"Heute"' <<<"$out"
  grep -q '"kind":"text",[^}]*"text":"Monat"' <<<"$out"
  grep -qx 'CALENDAR: 739973' <<<"$out"
  grep -qx 'CALENDAR1: 739973' <<<"$out"
  out=$(in_german VELDRIN_NAMES=locale "$work/host_c" 'key Right; key Enter' 'key Enter')
  grep -qx 'CALENDAR: 739973 (Dec 23, 2026)' <<<"$out"
  grep -qx 'CALENDAR1: 739973' <<<"$out"
  echo "the installed catalogues translate the labels; results and handed-over text stay"
fi
out=$(VELDRIN_NAMES=bogus VELDRIN_EVENTS='key Enter; key Enter' "$work/direct_c")
grep -qx 'CALENDAR: 0 (VELDRIN_NAMES: names must be "stored" or "locale", not "bogus")' <<<"$out"

# An initialisation file that exists but cannot be read has no entries: under a
# day-month-year locale, CALENDAR1 in a C host shows the default month/day/year,
# never the locale's order, which stands in only when there is no file at all.
if command -v localedef >/dev/null && [ -f /usr/share/i18n/charmaps/UTF-8.gz ]; then
  mkdir "$work/locales"
  localedef -c -i "$source/tests/fixtures/locales/day_month_year" -f /usr/share/i18n/charmaps/UTF-8.gz "$work/locales/dd_MM" >/dev/null 2>&1 || true
  mkdir "$work/ini-folder"
  { printf '[Intl]\r\niDate=1\r\nsDate=.\r\n'; head -c 1048576 /dev/zero | tr '\0' ';'; } >"$work/large.ini"
  shown_date() {
    VELDRIN_INI=$1 LOCPATH="$work/locales" LC_ALL= LC_TIME=dd_MM VELDRIN_EVENTS='key Enter; dump; key Enter' \
      "$work/direct_c" | tee "$work/regional.out" | grep -o '"n":3,[^}]*"text":"[^"]*"' | sed 's/.*"text":"//; s/"$//'
    grep -qx 'CALENDAR1: 739972' "$work/regional.out"
  }
  expect_shown() {
    local shown
    shown=$(shown_date "$1")
    [ "$shown" = "$2" ] || { echo "test-install: with VELDRIN_INI=$1 CALENDAR1 shows '$shown', not $2" >&2; exit 1; }
  }
  expect_shown /nonexistent/veldrin.ini 22.12.2026
  expect_shown "$work/ini-folder" 12/22/2026
  expect_shown "$work/large.ini" 12/22/2026
  echo "an unreadable initialisation file gives the default date order, not the locale's"
fi

cmake -S "$source/examples" -B "$work/example-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/example-build" >/dev/null
out=$("$work/example-build/host_cpp" 'key Esc' 'close')
echo "$out"
grep -qx 'CALENDAR: 0 (nothing chosen)' <<<"$out"
grep -qx 'CALENDAR1: 0' <<<"$out"
out=$(VELDRIN_EVENTS='key Home; key Enter; close' "$work/example-build/direct_host")
grep -qx 'CALENDAR: 739972' <<<"$out"
grep -qx 'CALENDAR1: 0 (nothing chosen)' <<<"$out"

"$prefix/bin/veldrin" --version
test "$("$prefix/bin/veldrin" calendar --events 'key Home; key Enter')" = 2026-12-22
test -f "$prefix/share/man/man1/veldrin.1"
test -f "$prefix/share/veldrin/CALENDAR.ICO" && test -f "$prefix/share/veldrin/TODAY.ICO"
echo "installed package works"

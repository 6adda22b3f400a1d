#!/usr/bin/env bash
# Builds the SDL2 that the runtime links in, from Debian's own source of the
# installed libsdl2-dev, as a static, position-independent library:
#   tools/build-sdl2.sh [DIRECTORY]      (default: .deps/sdl2 in the tree)
#
# Debian's shared libSDL2 links every back end it was built with: the ALSA and
# PulseAudio stack with its codecs, Wayland, KMS/DRM, and through D-Bus
# systemd and gcrypt. A dialog pays for mapping all of them on every start
# (about a third of its memory). This build is the same SDL configured the
# way SDL itself ships: the X11 libraries are loaded when video starts, and
# what a dialog never uses (audio, game input, sensors, D-Bus, Wayland, GL)
# is left out.
#
# apt checks the source against the signed archive index.
# VELDRIN_SDL2_SOURCE=DIR builds from an unpacked source tree instead of
# fetching one (a machine without network, or a source of one's own).
#
# VELDRIN_SDL (as the Makefile and CMake read it) says what a failure means:
#   auto (default)  one line says why, and the script exits 0: the build then
#                   links Debian's shared SDL2, which works the same, only
#                   starts slower;
#   static          the same line, and the script fails;
#   system          nothing is built.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
directory=${1:-$root/.deps/sdl2}
mkdir -p "$directory"
directory=$(cd "$directory" && pwd)
prefix=$directory/install

choice=${VELDRIN_SDL:-auto}
note() { echo "build-sdl2: $*" >&2; }
give_up() {
  if [ "$choice" = static ]; then
    note "$1; VELDRIN_SDL=static needs this build (VELDRIN_SDL=auto falls back to the system's SDL2)"
    exit 1
  fi
  note "$1; the build uses the system's shared SDL2 instead"
  exit 0
}

case $choice in
  static | auto) ;;
  system) exit 0 ;;
  *) note "VELDRIN_SDL is '$choice'; it must be static, system or auto"; exit 2 ;;
esac

version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev 2>/dev/null) || give_up "libsdl2-dev is not installed"
if [ -f "$prefix/lib/libSDL2.a" ] && [ "$(cat "$prefix/.version" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

apt_dir=$directory/apt
rm -rf "$apt_dir" "$directory/source" "$directory/build" "$prefix"
if [ -n "${VELDRIN_SDL2_SOURCE:-}" ]; then
  source_dir=$VELDRIN_SDL2_SOURCE
  [ -f "$source_dir/CMakeLists.txt" ] || give_up "VELDRIN_SDL2_SOURCE=$source_dir is not an SDL2 source tree"
else
  command -v dpkg-source >/dev/null || give_up "dpkg-source (dpkg-dev) is missing"
  # A private apt state that lists source packages from the machine's own
  # archives, so the system's apt configuration is left alone.
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$directory/source"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
  fi
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources.list.d/$(basename "$list")"
  done
  for list in /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >"$apt_dir/sources.list.d/$(basename "$list")"
  done
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
               -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
               -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update -qq >"$directory/fetch.log" 2>&1 ||
    give_up "cannot read the source index (see $directory/fetch.log)"
  (cd "$directory/source" && apt-get "${apt_options[@]}" source -qq "libsdl2=$version") >>"$directory/fetch.log" 2>&1 ||
    give_up "cannot fetch the source of libsdl2 $version (see $directory/fetch.log)"
  source_dir=$(find "$directory/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
  [ -n "$source_dir" ] || give_up "the libsdl2 source did not unpack"
fi

note "building SDL2 $version for the runtime"
off=(AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER LOCALE RENDER DBUS IBUS WAYLAND KMSDRM OPENGL OPENGLES VULKAN
     TEST CCACHE)
options=()
for option in "${off[@]}"; do options+=("-DSDL_$option=OFF"); done
cmake -S "$source_dir" -B "$directory/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON \
  -DSDL_X11=ON -DSDL_X11_SHARED=ON "${options[@]}" >"$directory/build.log" 2>&1 ||
  give_up "SDL2 did not configure (see $directory/build.log)"
cmake --build "$directory/build" -j "$(nproc)" >>"$directory/build.log" 2>&1 ||
  give_up "SDL2 did not build (see $directory/build.log)"
cmake --install "$directory/build" >>"$directory/build.log" 2>&1 || give_up "SDL2 did not install"
echo "$version" >"$prefix/.version"
rm -rf "$directory/build" "$directory/source" "$apt_dir"
note "SDL2 $version is in $prefix"

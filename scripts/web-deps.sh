#!/usr/bin/env bash
# Installs Debian's emscripten and builds, from Debian's own source packages, the static
# libraries the web build links: SDL2, zlib, libpng, libogg, libvorbis, FreeType, bzip2,
# inih and toml++, plus Dear ImGui's sources (compiled by the runtime itself).
# Usage: scripts/web-deps.sh [DEPS_DIR]   (default: build-web/deps)
#
# Nothing comes from anywhere but Debian's archive: emscripten's ports download their
# sources, which cannot work here, so none of them is used. Each library is built once;
# a second run only checks. Quiet on success; a failure names the step and shows the end
# of its log.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$here/build-web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
src=$deps/src
prefix=$deps/prefix
logs=$deps/logs
stamps=$deps/stamps
mkdir -p "$src" "$prefix" "$logs" "$stamps"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive

die() {
  echo "web-deps: $*" >&2
  exit 1
}

# Runs a command with its output in the step's log; on failure shows where and why.
step() {
  local name=$1
  shift
  if ! "$@" >>"$logs/$name.log" 2>&1; then
    echo "web-deps: step '$name' failed: $*" >&2
    echo "web-deps: last lines of $logs/$name.log:" >&2
    tail -n 40 "$logs/$name.log" >&2
    exit 1
  fi
}

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep 'install ok installed' >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  step apt $SUDO apt-get update
  step apt $SUDO apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
}

# emscripten's clang and node; dpkg-dev unpacks source packages; python3 writes the
# deb-src entry.
apt_install emscripten dpkg-dev cmake make pkg-config python3

# The deb-src entry: the same archives and suites as the deb entries, so that the sources
# are those of the binary packages the native build uses.
srclist=/etc/apt/sources.list.d/lantrnvo-deb-src.sources
if ! apt-cache showsrc zlib 2>/dev/null | grep '^Package: zlib' >/dev/null; then
  entries=$(python3 "$here/scripts/web-deb-src.py") || die "could not read the apt sources"
  [ -n "$entries" ] || die "no Debian 'deb' entry found in /etc/apt to mirror as deb-src"
  printf '%s\n' "$entries" | $SUDO tee "$srclist" >/dev/null
  step apt $SUDO apt-get update
  apt-cache showsrc zlib 2>/dev/null | grep '^Package: zlib' >/dev/null ||
    die "apt still finds no source packages after adding $srclist"
fi

# Versions of a source package that apt knows, newest first.
source_versions() {
  apt-cache showsrc "$1" 2>/dev/null |
    awk -v p="$1" '/^Package:/ { ours = ($2 == p) } ours && /^Version:/ { print $2 }' | sort -rVu
}

# Unpacks a source package (with Debian's patches applied) once; prints its folder. apt's
# own choice first; then any other version it knows, since a mirror may lack one suite's
# pool (the security archive's sources, seen here).
fetch() {
  local pkg=$1 dir v
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    for v in "" $(source_versions "$pkg"); do
      if (cd "$src" && apt-get source "$pkg${v:+=$v}") >>"$logs/source-$pkg.log" 2>&1; then
        dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
        break
      fi
    done
    if [ -z "$dir" ]; then
      tail -n 20 "$logs/source-$pkg.log" >&2
      die "could not fetch and unpack the source package $pkg (log: $logs/source-$pkg.log)"
    fi
  fi
  echo "$dir"
}

export NODE_PATH=/usr/share/nodejs
# CMake runs configure-time test programs under the emulator; the toolchain file's default
# passes --experimental-wasm-threads, which Node 20 refuses.
cmake_common=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
)
jobs=$(($(nproc) < 2 ? $(nproc) : 2))

cmake_lib() {
  local name=$1 dir=$2
  shift 2
  rm -rf "$deps/build/$name"
  step "$name" emcmake cmake -S "$dir" -B "$deps/build/$name" "${cmake_common[@]}" "$@"
  step "$name" cmake --build "$deps/build/$name" -j"$jobs"
  step "$name" cmake --install "$deps/build/$name"
}

built() { [ -f "$stamps/$1" ]; }
done_() { touch "$stamps/$1"; }

if ! built zlib; then
  d=$(fetch zlib)
  # Debian's source drops win32/zlib1.rc, which the CMake build needs; configure does not.
  step zlib bash -c "cd '$d' && emconfigure ./configure --static --prefix='$prefix' &&
    emmake make -j$jobs libz.a && emmake make install"
  done_ zlib
fi

if ! built bzip2; then
  d=$(fetch bzip2)
  step bzip2 bash -c "cd '$d' && emmake make -j$jobs libbz2.a CC=emcc AR=emar RANLIB=emranlib &&
    install -D -m644 bzlib.h '$prefix/include/bzlib.h' && install -D -m644 libbz2.a '$prefix/lib/libbz2.a'"
  done_ bzip2
fi

if ! built libpng; then
  d=$(fetch libpng1.6)
  cmake_lib libpng "$d" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
  done_ libpng
fi

if ! built libogg; then
  d=$(fetch libogg)
  cmake_lib libogg "$d" -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
  done_ libogg
fi

if ! built libvorbis; then
  d=$(fetch libvorbis)
  cmake_lib libvorbis "$d" -DBUILD_TESTING=OFF
  done_ libvorbis
fi

if ! built freetype; then
  d=$(fetch freetype)
  # The zlib built above, as Debian links it (without it FreeType compiles a copy of its
  # own whose symbols clash with zlib's); no bzip2-compressed fonts, PNG glyphs or shaping.
  cmake_lib freetype "$d" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_ freetype
fi

if ! built sdl2; then
  d=$(fetch libsdl2)
  # No threads: the page then runs without cross-origin isolation (no special server
  # headers); the runtime drives audio from SDL's callback and the tick.
  # Its configure checks answered once for this emscripten (cmake/web-sdl2-checks.cmake):
  # run, they take most of the first build.
  checks=()
  emcc --version 2>/dev/null | head -n 1 | grep -q ' 3\.1\.6 ' &&
    checks=(-C "$here/cmake/web-sdl2-checks.cmake")
  cmake_lib sdl2 "$d" "${checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  done_ sdl2
fi

if ! built imgui; then
  d=$(fetch imgui)
  ln -sfn "$d" "$deps/imgui"
  [ -f "$deps/imgui/imgui.cpp" ] && [ -f "$deps/imgui/backends/imgui_impl_sdlrenderer.cpp" ] ||
    die "the imgui source package lacks imgui.cpp or the SDL renderer backend"
  done_ imgui
fi

if ! built tomlplusplus; then
  # Its source package is not on every mirror; the headers of the -dev package are the
  # whole library (header-only mode), the same on every architecture.
  rm -rf "$deps/tomlplusplus"
  mkdir -p "$deps/tomlplusplus"
  step tomlplusplus bash -c "cd '$deps/tomlplusplus' && apt-get download libtomlplusplus-dev &&
    dpkg-deb -x libtomlplusplus-dev_*.deb root && mkdir -p '$prefix/include' &&
    cp -r root/usr/include/toml++ '$prefix/include/'"
  version=$(dpkg-deb -f "$deps"/tomlplusplus/libtomlplusplus-dev_*.deb Version)
  cat >"$prefix/lib/pkgconfig/tomlplusplus.pc" <<EOF
prefix=$prefix
Name: tomlplusplus
Description: TOML config file parser and serializer for C++ (header-only)
Version: ${version%%+*}
Libs:
Cflags: -I\${prefix}/include -DTOML_HEADER_ONLY=1
EOF
  done_ tomlplusplus
fi

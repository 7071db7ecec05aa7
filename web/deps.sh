#!/usr/bin/env bash
# Builds the game's libraries for the browser with Debian's emscripten, from
# Debian's own source packages (emscripten's "ports" would come from the
# internet). Each library is built once into $PREFIX and then reused.
#   web/deps.sh DEPS_DIR
set -euo pipefail
DEPS=$(realpath -m "${1:?usage: deps.sh DEPS_DIR}")
PREFIX=$DEPS/prefix
SRC=$DEPS/src
JOBS=${JOBS:-6}
SUDO=$([ "$(id -u)" = 0 ] || echo sudo)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$PREFIX" "$SRC"

need_packages() {
    local missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
    fi
}
need_packages emscripten tcl dpkg-dev nlohmann-json3-dev

# `apt-get source` needs deb-src lines: the machine's own mirrors, so no host
# is named here.
have_deb_src() {
    grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
        grep -qsi '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}
if ! have_deb_src; then
    echo "Adding deb-src entries mirroring the machine's apt sources"
    list=/etc/apt/sources.list.d/tether-deb-src.sources
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -e 's/^Types:.*/Types: deb-src/I' "$f" >>"$tmp"
        echo >>"$tmp"
    done
    $SUDO install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/tether-deb-src.list >/dev/null
    fi
    $SUDO apt-get update -qq
fi

# The unpacked source folder of Debian source package $1 (fetched once).
source_dir() {
    local pkg=$1 dir
    dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2" | head -1)
    if [ -z "$dir" ]; then
        (cd "$SRC" && apt-get source -qq "$pkg" >/dev/null 2>&1 || apt-get source "$pkg") >&2
        dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2" | head -1)
    fi
    [ -n "$dir" ] || { echo "deps.sh: no source folder for $pkg" >&2; exit 1; }
    echo "$dir"
}

# Configures, builds and installs a CMake project for emscripten once.
cmake_lib() {
    local name=$1 dir=$2; shift 2
    [ -f "$DEPS/done-$name" ] && return 0
    echo "== $name"
    rm -rf "$DEPS/build-$name"
    emcmake cmake -S "$dir" -B "$DEPS/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/log-$name.txt" 2>&1 ||
        { tail -30 "$DEPS/log-$name.txt"; exit 1; }
    cmake --build "$DEPS/build-$name" -j "$JOBS" >>"$DEPS/log-$name.txt" 2>&1 &&
        cmake --install "$DEPS/build-$name" >>"$DEPS/log-$name.txt" 2>&1 ||
        { tail -30 "$DEPS/log-$name.txt"; exit 1; }
    touch "$DEPS/done-$name"
}

cmake_lib sdl2 "$(source_dir libsdl2 'libsdl2-2*')" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
SDL2_DIR=$PREFIX/lib/cmake/SDL2
cmake_lib freetype "$(source_dir freetype 'freetype-2*')" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2-ttf "$(source_dir libsdl2-ttf 'libsdl2-ttf-2*')" \
    -DSDL2_DIR="$SDL2_DIR" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
cmake_lib sdl2-mixer "$(source_dir libsdl2-mixer 'libsdl2-mixer-2*')" \
    -DSDL2_DIR="$SDL2_DIR" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib sdl2-image "$(source_dir libsdl2-image 'libsdl2-image-2*')" \
    -DSDL2_DIR="$SDL2_DIR" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON
cmake_lib box2d "$(source_dir box2d 'box2d-2*')" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: Debian ships the plain tree; its amalgamation is made with tclsh.
if [ ! -f "$DEPS/done-sqlite" ]; then
    echo "== sqlite"
    dir=$(source_dir sqlite3 'sqlite3-3*')
    rm -rf "$DEPS/build-sqlite" && mkdir -p "$DEPS/build-sqlite"
    (cd "$DEPS/build-sqlite" && "$dir/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null) \
        >"$DEPS/log-sqlite.txt" 2>&1 || { tail -30 "$DEPS/log-sqlite.txt"; exit 1; }
    # No threads, no extensions; exclusive locking keeps WAL's index in memory
    # (the browser's file system has no shared memory).
    emcc -O2 -c "$DEPS/build-sqlite/sqlite3.c" -o "$DEPS/build-sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
    mkdir -p "$PREFIX/include" "$PREFIX/lib"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build-sqlite/sqlite3.o"
    cp "$DEPS/build-sqlite/sqlite3.h" "$PREFIX/include/"
    touch "$DEPS/done-sqlite"
fi

# nlohmann/json is headers only: the machine's copy, beside the others so no
# host include folder reaches the compiler.
if [ ! -f "$DEPS/done-json" ]; then
    mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
    cp -r /usr/include/nlohmann "$PREFIX/include/"
    cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
    touch "$DEPS/done-json"
fi
echo "deps: $PREFIX"

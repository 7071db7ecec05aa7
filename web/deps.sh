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

# Configures, builds and installs a CMake project for emscripten once. The C
# libraries are built for size (-Oz): the page's download is what a phone
# waits for, and none of them is where the game spends its frames.
cmake_lib() {
    local name=$1 dir=$2; shift 2
    [ -f "$DEPS/done-$name" ] && return 0
    echo "== $name"
    rm -rf "$DEPS/build-$name"
    emcmake cmake -S "$dir" -B "$DEPS/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/log-$name.txt" 2>&1 ||
        { tail -30 "$DEPS/log-$name.txt"; exit 1; }
    cmake --build "$DEPS/build-$name" -j "$JOBS" >>"$DEPS/log-$name.txt" 2>&1 &&
        cmake --install "$DEPS/build-$name" >>"$DEPS/log-$name.txt" 2>&1 ||
        { tail -30 "$DEPS/log-$name.txt"; exit 1; }
    touch "$DEPS/done-$name"
}

# Without the C library's iconv (SDL has its own for UTF-8 and UCS): its
# tables of Asian character sets are a tenth of the page's code.
cmake_lib sdl2 "$(source_dir libsdl2 'libsdl2-2*')" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_SYSTEM_ICONV=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_OFFSCREEN=OFF
SDL2_DIR=$PREFIX/lib/cmake/SDL2
# FreeType with what draws the game's two TrueType fonts: the TrueType driver
# and its tables, the auto-hinter (the cut fonts carry no hinting code, so it
# is what hints them, as before) and the smooth and mono renderers. No other
# font formats, no compressed fonts, no bytecode interpreter, no variations.
ft=$(source_dir freetype 'freetype-2*')
cat >"$ft/include/freetype/config/ftmodule.h" <<'MODULES'
/* The modules web/deps.sh builds for the game. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS \
    FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_BYTECODE_INTERPRETER \
    TT_CONFIG_OPTION_SUBPIXEL_HINTING TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF \
    TT_CONFIG_OPTION_COLOR_LAYERS AF_CONFIG_OPTION_CJK AF_CONFIG_OPTION_INDIC; do
    sed -i "s|^#define $option\b.*|/* #undef $option */|" "$ft/include/freetype/config/ftoption.h"
done
cmake_lib freetype "$ft" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2-ttf "$(source_dir libsdl2-ttf 'libsdl2-ttf-2*')" \
    -DSDL2_DIR="$SDL2_DIR" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
cmake_lib sdl2-image "$(source_dir libsdl2-image 'libsdl2-image-2*')" \
    -DSDL2_DIR="$SDL2_DIR" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON
cmake_lib box2d "$(source_dir box2d 'box2d-2*')" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: Debian ships the plain tree; its amalgamation is made with tclsh.
SQLITE_OMIT="-DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION
 -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_CAST
 -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_CTE
 -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_DESERIALIZE
 -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_GET_TABLE
 -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_JSON -DSQLITE_OMIT_LIKE_OPTIMIZATION
 -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_REINDEX
 -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TEMPDB -DSQLITE_OMIT_TRACE
 -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE
 -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_XFER_OPT"
if [ ! -f "$DEPS/done-sqlite" ]; then
    echo "== sqlite"
    dir=$(source_dir sqlite3 'sqlite3-3*')
    rm -rf "$DEPS/build-sqlite" && mkdir -p "$DEPS/build-sqlite"
    # The store keeps integers by key in one table: the SQL it does not use is
    # left out. The parser is made again without it, so the options go to
    # configure (and so to the amalgamation) as well as to the compiler.
    (cd "$DEPS/build-sqlite" && CFLAGS="$SQLITE_OMIT" "$dir/configure" --disable-tcl --disable-json \
        --disable-math --disable-load-extension >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null) \
        >"$DEPS/log-sqlite.txt" 2>&1 || { tail -30 "$DEPS/log-sqlite.txt"; exit 1; }
    # No threads, no extensions; exclusive locking keeps WAL's index in memory
    # (the browser's file system has no shared memory).
    # shellcheck disable=SC2086
    emcc -Oz -c "$DEPS/build-sqlite/sqlite3.c" -o "$DEPS/build-sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 $SQLITE_OMIT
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

#!/usr/bin/env bash
# Builds Qt Base for Windows (mingw-w64, shared, release) from Debian's own qt6-base source
# package, with Debian's Linux Qt tools as the host tools, and keeps it in a cache:
#
#   scripts/windows-qt.sh [PREFIX_FILE]
#
# Prints the Qt prefix (for CMAKE_PREFIX_PATH, together with cmake/mingw-w64-x86_64.cmake) as
# the only line on standard output, and writes the same line into PREFIX_FILE when given;
# everything else goes to standard error.
#
# The cache is ${XDG_CACHE_HOME:-~/.cache}/kxt-generator/qt-windows-<key>/, where the key hashes
# the installed versions of the cross compiler, of the Windows headers and of Debian's Linux Qt,
# the qt6-base source version, and the exact configure line with the toolchain file. A cache is
# used only when its stamp, written after everything else, records exactly those parts; anything
# else is built again from scratch, so an interrupted build is never taken for a good one.
#
# The source comes through a private apt folder (kxt-generator/apt/) holding deb-src entries for
# the archives and suites of the machine's own deb entries; the machine's apt sources are never
# changed. A cache hit reads that folder's lists without going to the network; a miss refreshes
# them first, so a rebuild always takes the newest qt6-base source the archive has.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain_file=$here/../cmake/mingw-w64-x86_64.cmake
out_file=${1:-}

root=${XDG_CACHE_HOME:-$HOME/.cache}/kxt-generator
apt_dir=$root/apt
source_dir=$root/source

log() { echo "windows-qt: $*" >&2; }
die() { log "$*"; exit 1; }

# The cross compiler; CMake and Ninja; Debian's Linux Qt, whose moc, rcc, uic and CMake packages
# serve as the host tools; dpkg-source, xz and patch to unpack the source package; Perl for
# Qt's header generator (syncqt).
packages=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev qt6-base-dev-tools
    dpkg-dev xz-utils patch perl)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
version_of() { dpkg-query -W -f='${Version}' "$1"; }

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >&2
fi

[ -f "$toolchain_file" ] || die "missing $toolchain_file"
toolchain_file=$(cd "$(dirname "$toolchain_file")" && pwd)/$(basename "$toolchain_file")

mkdir -p "$root"
# One build at a time: two runs that start together (make -j, two terminals) would otherwise
# build into the same folder.
exec 9>"$root/qt-windows.lock"
if ! flock -n 9; then
    log "waiting for another windows-qt.sh to finish"
    flock 9
fi

# --- the private apt folder ------------------------------------------------------------------

# apt reads only its own lists and caches here; the machine's configuration (proxies, keyrings)
# still applies. As root, apt would hand the downloads to its _apt user, which cannot enter a
# home folder's cache and only warns before doing it as root anyway.
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o APT::Sandbox::User="$(id -un)")

# Prints deb-src entries for every enabled deb entry of the machine's apt sources: one-line
# entries from *.list files, deb822 stanzas from *.sources files (Types rewritten, everything
# else kept, Signed-By included).
machine_deb_src() {
    local list parts f
    list=$(apt-config shell v Dir::Etc::sourcelist/f | sed -n "s/^v='\(.*\)'$/\1/p")
    parts=$(apt-config shell v Dir::Etc::sourceparts/d | sed -n "s/^v='\(.*\)'$/\1/p")
    : >"$apt_dir/sources.list.d/machine.list.new"
    : >"$apt_dir/sources.list.d/machine.sources.new"
    for f in "$list" "${parts%/}"/*.list; do
        [ -f "$f" ] || continue
        sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list.d/machine.list.new"
    done
    for f in "${parts%/}"/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function flush(  i) {
                if (n && deb && enabled) { for (i = 1; i <= n; i++) print line[i]; print "" }
                n = 0; deb = 0; enabled = 1; skip = 0
            }
            BEGIN { flush() }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^[ \t]/ { if (!skip) line[++n] = $0; next }
            {
                skip = 0
                field = tolower(substr($0, 1, index($0, ":") - 1))
                value = substr($0, index($0, ":") + 1)
                if (field == "types") {
                    if (value ~ /(^|[ \t])deb([ \t]|$)/) deb = 1
                    line[++n] = "Types: deb-src"; skip = 1; next
                }
                if (field == "enabled" && tolower(value) ~ /no/) enabled = 0
                line[++n] = $0
            }
            END { flush() }
        ' "$f" >>"$apt_dir/sources.list.d/machine.sources.new"
    done
    if [ ! -s "$apt_dir/sources.list.d/machine.list.new" ] && [ ! -s "$apt_dir/sources.list.d/machine.sources.new" ]; then
        die "no deb entry in the machine's apt sources ($list, $parts)"
    fi
    mv "$apt_dir/sources.list.d/machine.list.new" "$apt_dir/sources.list.d/machine.list"
    mv "$apt_dir/sources.list.d/machine.sources.new" "$apt_dir/sources.list.d/machine.sources"
}

apt_refresh() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    machine_deb_src
    log "reading the archive's source lists"
    # An entry that fails (a third-party archive without sources, a host out of reach) must not
    # stop us as long as qt6-base itself is found.
    apt-get "${apt_opts[@]}" -qq update >&2 || log "apt-get update reported errors; going on with what it fetched"
}

# The newest qt6-base source version the private lists know, or nothing.
qt_source_version() {
    local v best=
    [ -d "$apt_dir/lists" ] || return 0
    while read -r v; do
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done < <(apt-cache "${apt_opts[@]}" showsrc qt6-base 2>/dev/null |
        awk '/^Package:/ { p = $2 } /^Version:/ && p == "qt6-base" { print $2 }')
    echo "$best"
}

# --- what the build is made of ---------------------------------------------------------------

# @PREFIX@ and @TOOLCHAIN@ stand for paths inside the cache folder, whose name comes from this
# line's hash; they are filled in just before configuring.
configure_args=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=@PREFIX@
    -DCMAKE_TOOLCHAIN_FILE=@TOOLCHAIN@
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # pkg-config would report the Linux libraries in /usr.
    -DFEATURE_pkg_config=OFF
    # Debian's source has no wintab, which QTabletEvent and Direct2D need on Windows.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    # With it, qwindows.dll does not link against mingw's DirectWrite import library.
    -DFEATURE_directwrite3=OFF
    # The offscreen platform plugin needs FreeType; Windows has no system copy of it.
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_png=ON
    -DFEATURE_system_png=OFF
    -DFEATURE_jpeg=ON
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_gui=ON
    -DFEATURE_widgets=ON
    -DFEATURE_testlib=ON
    -DFEATURE_style_windowsvista=ON
    # Modules the programs do not use.
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    # OpenGL is off only when its input says so: FEATURE_opengl alone leaves Windows' dynamic
    # OpenGL on.
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
)
# Part of the recipe as much as the configure line: changing either rebuilds.
install_args=(--strip)

recipe_hash() {
    {
        printf 'configure:'
        printf ' %s' "${configure_args[@]}"
        printf '\ninstall:'
        printf ' %s' "${install_args[@]}"
        printf '\npatches: the whole debian/patches/series\ntoolchain:\n'
        cat "$toolchain_file"
    } | sha256sum | cut -c1-16
}

# The cache key's parts, one per line; the stamp holds exactly this text.
key_parts() {
    printf 'mingw compiler: g++-mingw-w64-x86-64-posix %s\n' "$(version_of g++-mingw-w64-x86-64-posix)"
    printf 'mingw headers: mingw-w64-x86-64-dev %s\n' "$(version_of mingw-w64-x86-64-dev)"
    printf 'host qt: qt6-base-dev %s, qt6-base-dev-tools %s\n' "$(version_of qt6-base-dev)" "$(version_of qt6-base-dev-tools)"
    printf 'qt source: qt6-base %s\n' "$1"
    printf 'recipe: %s\n' "$(recipe_hash)"
}

stamp_name=.kxt-qt-complete

cache_is_good() {
    [ -f "$1/$stamp_name" ] && [ "$(cat "$1/$stamp_name")" = "$2" ] &&
        [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ]
}

finish() {
    if [ -n "$out_file" ]; then
        mkdir -p "$(dirname "$out_file")"
        printf '%s\n' "$1" >"$out_file.tmp.$$"
        mv "$out_file.tmp.$$" "$out_file"
    fi
    printf '%s\n' "$1"
    exit 0
}

# --- a cache hit -----------------------------------------------------------------------------

src_version=$(qt_source_version)
if [ -n "$src_version" ]; then
    parts=$(key_parts "$src_version")
    cache=$root/qt-windows-$(printf '%s\n' "$parts" | sha256sum | cut -c1-16)
    if cache_is_good "$cache" "$parts"; then
        finish "$cache"
    fi
fi

# --- a miss: build ---------------------------------------------------------------------------

t_start=$(date +%s)
apt_refresh
src_version=$(qt_source_version)
[ -n "$src_version" ] || die "the archive has no qt6-base source package (deb-src entries in $apt_dir/sources.list.d)"
parts=$(key_parts "$src_version")
key=$(printf '%s\n' "$parts" | sha256sum | cut -c1-16)
cache=$root/qt-windows-$key
if cache_is_good "$cache" "$parts"; then
    finish "$cache"
fi

# moc, rcc and uic must come from the same Qt release as the source they generate code for; a
# mismatch would only show deep inside the configure run or the build.
host_upstream=$(version_of qt6-base-dev | sed -E 's/^[0-9]+://; s/[-+~].*//')
src_upstream=$(printf '%s' "$src_version" | sed -E 's/^[0-9]+://; s/[-+~].*//')
[ "$host_upstream" = "$src_upstream" ] ||
    die "the archive's qt6-base source is Qt $src_upstream, the installed Linux Qt $host_upstream: upgrade qt6-base-dev and qt6-base-dev-tools to $src_version"

log "building Qt $src_version for Windows into $cache"
printf '%s\n' "$parts" | sed 's/^/  /' >&2

work=$root/qt-windows-$key.work
# Left-overs of interrupted or failed builds: build trees, and installs that never got their
# stamp (we hold the lock, so none of them is still being built).
for d in "$root"/qt-windows-*; do
    [ -d "$d" ] || continue
    if [[ $d == *.work ]] || [ ! -f "$d/$stamp_name" ]; then rm -rf "$d"; fi
done
rm -rf "$cache"
mkdir -p "$work" "$cache" "$source_dir"
trap '[ $? -eq 0 ] || log "failed; the build tree stays in $work (the next run starts over)"' EXIT

# The downloads are kept, so a change of the configure line does not fetch them again.
(cd "$source_dir" && apt-get "${apt_opts[@]}" -q source --download-only "qt6-base=$src_version" >&2)
dsc=$source_dir/qt6-base_${src_version#*:}.dsc
[ -f "$dsc" ] || die "apt-get source left no $dsc"
dpkg-source --skip-patches -x "$dsc" "$work/src" >&2

# The source package's own quilt series, in order, each patch as the series says (-pN).
applied=()
while read -r name opts; do
    case $name in '' | '#'*) continue ;; esac
    level=-p1
    [[ ${opts:-} =~ (-p[0-9]+) ]] && level=${BASH_REMATCH[1]}
    patch -d "$work/src" "$level" --forward --batch --quiet --no-backup-if-mismatch \
        -i "$work/src/debian/patches/$name" >&2 || die "Debian's patch $name does not apply"
    applied+=("$name")
done <"$work/src/debian/patches/series"
log "applied Debian's patches: ${applied[*]}"
t_fetched=$(date +%s)

mkdir -p "$cache/toolchain"
cp "$toolchain_file" "$cache/toolchain/mingw-w64-x86_64.cmake"
args=()
for a in "${configure_args[@]}"; do
    a=${a//@PREFIX@/$cache}
    args+=("${a//@TOOLCHAIN@/$cache/toolchain/mingw-w64-x86_64.cmake}")
done
log "configuring: cmake ${args[*]}"
cmake -S "$work/src" -B "$work/build" "${args[@]}" 2>&1 | tee "$work/configure.log" >&2
t_configured=$(date +%s)

jobs=$(nproc)
log "building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >&2
t_built=$(date +%s)
cmake --install "$work/build" "${install_args[@]}" >"$work/install.log" 2>&1 || {
    tail -n 30 "$work/install.log" >&2
    die "install failed"
}
t_installed=$(date +%s)

{
    echo "Qt Base $src_version for Windows (x86_64, mingw-w64), built $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo
    printf '%s\n' "$parts"
    echo
    echo "Debian patches applied: ${applied[*]}"
    echo
    echo "configure: cmake ${args[*]}"
    echo "install: cmake --install ${install_args[*]}"
    echo
    echo "times ($jobs cores): fetch and patch $((t_fetched - t_start)) s, configure $((t_configured - t_fetched)) s," \
        "build $((t_built - t_configured)) s, install $((t_installed - t_built)) s"
} >"$cache/kxt-qt-build.txt"

rm -rf "$work"
printf '%s\n' "$parts" >"$cache/$stamp_name.tmp"
mv "$cache/$stamp_name.tmp" "$cache/$stamp_name"
log "done in $((t_installed - t_start)) s: $(du -sh "$cache" | cut -f1) in $cache"
finish "$cache"

#!/usr/bin/env bash
# Installs, with apt-get, exactly the Debian packages this machine does not have yet: for the
# demo (`install-deps.sh demo`: build the programs, run them under Xvfb against the virtual
# device), for everything (no argument: also the tests' tools), or for the Windows build and
# its tests (`install-deps.sh windows`). `--list [demo|windows]` prints the list instead.
set -euo pipefail

# Building the programs and showing the demo.
demo_packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    librsvg2-bin xvfb xauth xdotool fonts-dejavu-core fonts-dejavu-extra)
# The tests' own tools: a window manager and a desktop theme, D-Bus, the package's checkers,
# a Wayland compositor, the formatter.
test_packages=(openbox qt6-gtk-platformtheme dbus-daemon desktop-file-utils appstream lintian weston
    qt6-wayland clang-format)

# The Windows build and its tests under Wine: the cross compiler (Qt Base for Windows is built
# from Debian's source by scripts/windows-qt.sh, which installs what that needs), Wine, the
# icon maker, the installer maker, and a window manager for the installed window's desktop.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 icoutils nsis openbox)

list=false
if [ "${1:-}" = --list ]; then
    list=true
    shift
fi
case "${1:-all}" in
demo) packages=("${demo_packages[@]}") ;;
all) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
windows) packages=("${demo_packages[@]}" "${windows_packages[@]}") ;;
*) echo "usage: install-deps.sh [--list] [demo|all|windows]" >&2; exit 2 ;;
esac
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}"

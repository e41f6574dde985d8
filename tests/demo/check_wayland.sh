#!/usr/bin/env bash
# The main window under a Wayland compositor: it starts, lays out at its design size and draws,
# as under X11. Usage: check_wayland.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "wayland_window: $*" >&2; exit 1; }
for tool in weston file; do
    command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
[ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    fail "Qt's Wayland platform plugin is missing: install qt6-wayland (scripts/install-deps.sh)"
env -u DISPLAY -u QT_QPA_PLATFORM "$source/scripts/on-wayland.sh" \
    "$build/bin/kxt_screens" "$out" "$build/medium/PicWzrt" || fail "the program did not run under Wayland"
for shot in main-en-1030x617 main-en-1600x900 main-ru-settings editor-en chooser-en; do
    [ -s "$out/$shot.png" ] || fail "no picture $shot.png"
done
file "$out/main-en-1030x617.png" | grep -q '1030 x 617' || fail "the window is not at its design size: $(file "$out/main-en-1030x617.png")"
file "$out/main-en-1600x900.png" | grep -q '1600 x 900' || fail "the window did not follow a resize: $(file "$out/main-en-1600x900.png")"
echo "wayland_window: the main window ran and laid out under weston"

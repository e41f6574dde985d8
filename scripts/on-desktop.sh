#!/usr/bin/env bash
# Runs a command as a client of an X desktop of its own: a virtual screen of the given size
# with a window manager (openbox), so windows get a frame and a title bar as on a real
# desktop, and a light or dark desktop theme (GTK's Adwaita, which Qt follows).
# Usage: on-desktop.sh WIDTHxHEIGHT light|dark command [arguments...]
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: on-desktop.sh WIDTHxHEIGHT light|dark command [arguments...]" >&2
    exit 2
fi
size=$1 theme=$2
shift 2
for tool in Xvfb openbox; do
    command -v $tool >/dev/null ||
        { echo "on-desktop: $tool is missing (apt install xvfb openbox)" >&2; exit 1; }
done
case $theme in
light) export GTK_THEME=Adwaita ;;
dark) export GTK_THEME=Adwaita:dark ;;
*) echo "on-desktop: the theme is light or dark, not $theme" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid= wm_pid=
cleanup() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and names it: several desktops may start at once.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "on-desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

# openbox runs its start-up command once it manages the screen.
HOME=$work openbox --startup "touch $work/ready" >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do [ -e "$work/ready" ] && break; sleep 0.05; done
[ -e "$work/ready" ] || { cat "$work/wm.log" >&2; echo "on-desktop: openbox did not start" >&2; exit 1; }

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3
"$@"

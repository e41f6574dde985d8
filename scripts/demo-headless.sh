#!/usr/bin/env bash
# Inside Xvfb: start the installed program, wait for the end of start-up (the stand-by light,
# the sixth command), select the first program and press Play as a user would, take a
# screenshot during the run, and end the program once the run has returned the device to
# stand-by.
set -euo pipefail
build=$1
log=$2
program=$3
commands() { grep -c '^[0-9]' "$log" 2>/dev/null || true; }
wait_for() { # commands, tenths of a second
    for _ in $(seq "$2"); do [ "$(commands)" -ge "$1" ] && return 0; sleep 0.1; done
    echo "timed out waiting for $1 commands" >&2
    return 1
}

(cd "$(dirname "$program")" && exec "$program") &
app=$!
trap 'kill -TERM "$app" 2>/dev/null || true' EXIT
wait_for 6 150
sleep 2
window=$(xdotool search --sync --name "KXT Generator" | head -n 1)
# The title as the window system has it, for the demo's check.
xdotool getwindowname "$window" >"$build/demo/title.txt"
# Docks and task switchers put the window under the menu entry only when its class is the
# entry's StartupWMClass.
xdotool search --class '^KXT GENER$' | grep -qx "$window" ||
    { echo "the program's window does not have the class KXT GENER of its menu entry" >&2; exit 1; }
# Without a window manager the window has no frame: these are the list's first entry and the
# Play button at the window's design size.
xdotool mousemove --window "$window" 451 35 click 1
sleep 0.5
xdotool mousemove --window "$window" 629 59 click 1
wait_for 9 300
sleep 4
"$build/bin/kxt_screenshot" "$build/demo/screenshot.png"
# The run ends with the stand-by code twice.
for _ in $(seq 600); do [ "$(grep -c '^12 ' "$log")" -ge 3 ] && break; sleep 0.1; done
sleep 2
kill -TERM "$app"
wait "$app" || true
trap - EXIT

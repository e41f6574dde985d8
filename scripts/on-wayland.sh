#!/usr/bin/env bash
# Runs a command as a Wayland client of a headless weston of its own (1280 x 1024), so that
# the program's windows can be checked under Wayland on a machine without a display.
set -euo pipefail
command -v weston >/dev/null || { echo "on-wayland: weston is missing (apt install weston qt6-wayland)" >&2; exit 1; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=kxt-wayland --width=1280 --height=1024 --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do [ -S "$runtime/kxt-wayland" ] && break; sleep 0.1; done
[ -S "$runtime/kxt-wayland" ] || { cat "$runtime/weston.log" >&2; echo "on-wayland: weston did not start" >&2; exit 1; }
WAYLAND_DISPLAY=kxt-wayland QT_QPA_PLATFORM=wayland "$@"

#!/usr/bin/env bash
# Installs the program from the built medium into a demo drive (the first time an
# installation, later upgrades), starts the virtual device on COM3 and opens the installed
# program. Without a display it runs under Xvfb, plays the first program of a sample file to
# its end, takes a screenshot during the run, and ends.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
medium=$build/medium
demo=$build/demo
drive=$demo/drive_c
log=$demo/device.log
program=$drive/WinZRT/KXT\ GENER.exe

if [ ! -x "$medium/Setup" ]; then
    echo "No installation medium in $medium: build it first (make medium)." >&2
    exit 1
fi
headless=
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || headless=1

mkdir -p "$drive" "$demo/Desktop" "$demo/config"
export ZRT_DRIVE_C=$drive
# The installer places shortcuts and manuals on the desktop: the demo's own, not yours.
printf 'XDG_DESKTOP_DIR="%s"\n' "$demo/Desktop" > "$demo/config/user-dirs.dirs"

if [ -e "$drive/WooKxDaz9/InstalKXT.dat" ]; then
    echo "Upgrading the installation in $drive"
else
    echo "Installing into $drive"
fi
if [ -n "$headless" ]; then
    # Nobody is there to press OK: the installer writes what it would show to a file.
    rm -f "$demo/setup.log"
    (cd "$medium" && XDG_CONFIG_HOME=$demo/config QT_QPA_PLATFORM=offscreen \
        ZRT_SETUP_RECORD=$demo/setup.log timeout 60 ./Setup)
    cat "$demo/setup.log"
else
    (cd "$medium" && XDG_CONFIG_HOME=$demo/config ./Setup)
fi

# A marker left by an interrupted demo would ask whether to run again.
rm -f "$drive/WooKxDaz9/RunKXT.dat" "$log"
# The device's log is shown as it comes when someone watches the program, and once at the end
# of a headless run.
if [ -n "$headless" ]; then
    "$build/bin/DeviceSim" --port 3 --drive-c "$drive" --log "$log" >/dev/null &
else
    "$build/bin/DeviceSim" --port 3 --drive-c "$drive" --log "$log" &
fi
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$demo/dosdevices/com3" ] && break; sleep 0.1; done

if [ -z "$headless" ]; then
    rm -f "$drive/WooKxDaz9/AdresaAktKX.txt"
    echo "Press \"DI Zuru\", open PowerEN.txt, select a program in the list and press > to play it."
    (cd "$drive/WinZRT" && "$program")
    exit 0
fi

# A sample program handed over as the program editor hands one back, so start-up opens it.
printf 'C:\\DI_Zuru Data\\Program\\PowerEN.txt\r\n' > "$drive/WooKxDaz9/AdresaAktKX.txt"
echo "No display: running under Xvfb."
xvfb-run -a -s "-screen 0 1280x800x24" "$(dirname "$0")/demo-headless.sh" "$build" "$log" "$program"
echo "What the device received:"
cat "$log"
echo "Screenshot: $demo/screenshot.png"

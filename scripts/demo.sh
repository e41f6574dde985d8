#!/usr/bin/env bash
# The program against the virtual device on a demo drive, with a sample program file open.
# Without a display it runs under Xvfb, plays the first program, takes a screenshot during the
# run, and ends.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
demo=$build/demo
drive=$demo/drive_c
log=$demo/device.log

mkdir -p "$drive/WooKxDaz9/PicWzrt" "$drive/ZRTherapy"
cp "$build"/medium/PicWzrt/* "$drive/WooKxDaz9/PicWzrt/"
# A sample program file, handed over so that start-up opens it.
cp "$(dirname "$0")/../medium/programs/Demo.txt" "$drive/ZRTherapy/Demo.txt"
printf 'C:\\ZRTherapy\\Demo.txt\r\n' > "$drive/WooKxDaz9/AdresaAktKX.txt"
# A marker left by an interrupted demo would ask whether to run again.
rm -f "$drive/WooKxDaz9/RunKXT.dat" "$log"
export ZRT_DRIVE_C=$drive

"$build/bin/DeviceSim" --port 3 --drive-c "$drive" --log "$log" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$demo/dosdevices/com3" ] && break; sleep 0.1; done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Select a program in the list and press > to play it."
    "$build/bin/ZRTherapy"
    exit 0
fi

echo "No display: running under Xvfb."
xvfb-run -a -s "-screen 0 1280x800x24" "$(dirname "$0")/demo-headless.sh" "$build" "$log"
echo "What the device received:"
cat "$log"
echo "Screenshot: $demo/screenshot.png"

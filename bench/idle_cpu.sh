#!/usr/bin/env bash
# CPU time of ZRTherapy over its start-up plus 30 s idle, against DeviceSim, at the real
# time scale. Usage: bench/idle_cpu.sh [build-dir] [idle-seconds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
idle=${2:-30}
root=$(mktemp -d)
trap 'kill $sim $app 2>/dev/null || true; rm -rf "$root"' EXIT
mkdir -p "$root/drive_c/WooKxDaz9/PicWzrt"
cp "$build"/medium/PicWzrt/* "$root/drive_c/WooKxDaz9/PicWzrt/"
export ZRT_DRIVE_C=$root/drive_c
unset ZRT_TIME_SCALE
"$build/bin/DeviceSim" --port 3 --drive-c "$root/drive_c" --log "$root/device.log" >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$root/dosdevices/com3" ] && break; sleep 0.1; done
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/ZRTherapy" &
app=$!
# Start-up: five greeting commands a second apart, then the stand-by light 3 s later.
startup=9
sleep $((startup + idle))
ticks=$(sysconf_ticks=$(getconf CLK_TCK); awk -v t="$sysconf_ticks" '{print ($14 + $15) / t}' "/proc/$app/stat")
commands=$(grep -c '^[0-9]' "$root/device.log" || true)
kill -TERM $app; wait $app || true
awk -v cpu="$ticks" -v wall=$((startup + idle)) -v n="$commands" 'BEGIN {
    printf "ZRTherapy: %.2f s CPU over %d s (start-up + idle): %.3f %% of one core; device got %d commands\n",
           cpu, wall, 100 * cpu / wall, n }'

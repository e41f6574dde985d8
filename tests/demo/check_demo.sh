#!/usr/bin/env bash
# `make demo` without a display: it must install the program from the built medium, and end
# by itself with a screenshot and a device log that shows the greeting, the stand-by light,
# and the sample program's run.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -f "$build/demo/screenshot.png" "$build/demo/title.txt"
env -u DISPLAY -u WAYLAND_DISPLAY -u ZRT_TIME_SCALE "$source_dir/scripts/demo.sh" "$build"

# The installer ran to its end (an installation or an upgrade) and installed our program.
grep -qxE 'message: (Instaltion completed\.|Upgrade ready\.)' "$build/demo/setup.log" ||
    { echo "the installer did not finish:"; cat "$build/demo/setup.log"; exit 1; }
cmp -s "$build/bin/ZRTherapy" "$build/demo/drive_c/WinZRT/KXT GENER.exe" ||
    { echo "C:\\WinZRT\\KXT GENER.exe is not the built program"; exit 1; }

# The window's title is the design's, with nothing appended by Qt (" — KXT Generator").
title=$(cat "$build/demo/title.txt")
case "$title" in
"KXT Generator 1.6.04 "*[a-z]) ;;
*) echo "window title: '$title'"; exit 1 ;;
esac
case "$title" in
*" — "*) echo "window title with something appended: '$title'"; exit 1 ;;
esac

shot=$build/demo/screenshot.png
[ -s "$shot" ] || { echo "no screenshot"; exit 1; }
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; exit 1; }
got=$(grep -oE '^[0-9]+' "$build/demo/device.log" | tr '\n' ' ')
expected="22 88 66 44 12 20 44 1000 20000 16667 13334 10001 10000 783 12 12 "
# Judged as one stream of bytes: DeviceSim tells commands apart by the silence between them,
# which a busy machine can shorten.
[ "${got// /}" = "${expected// /}" ] || { echo "device received: $got"; echo "expected:        $expected"; exit 1; }
echo "demo ok: $got"

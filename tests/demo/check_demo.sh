#!/usr/bin/env bash
# `make demo` without a display: it must end by itself with a screenshot and a device log
# that shows the greeting and the stand-by light.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -f "$build/demo/screenshot.png"
env -u DISPLAY -u WAYLAND_DISPLAY -u ZRT_TIME_SCALE "$source_dir/scripts/demo.sh" "$build"

shot=$build/demo/screenshot.png
[ -s "$shot" ] || { echo "no screenshot"; exit 1; }
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; exit 1; }
got=$(grep -oE '^[0-9]+' "$build/demo/device.log" | tr '\n' ' ')
[ "$got" = "22 88 66 44 12 20 " ] || { echo "device received: $got"; exit 1; }
echo "demo ok: $got"

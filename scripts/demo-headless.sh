#!/usr/bin/env bash
# Inside Xvfb: start the program, wait until start-up has sent the stand-by light (the
# sixth command of the old firmware's greeting), take a screenshot, end the program.
set -euo pipefail
build=$1
log=$2
"$build/bin/ZRTherapy" &
app=$!
for _ in $(seq 150); do
    [ "$(grep -c '^[0-9]' "$log" 2>/dev/null || true)" -ge 6 ] && break
    sleep 0.1
done
# The stand-by transaction ends one pacing wait and the close pause later.
sleep 2
"$build/bin/kxt_screenshot" "$build/demo/screenshot.png"
kill -TERM "$app"
wait "$app" || true

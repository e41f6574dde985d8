#!/usr/bin/env bash
# The serial link from Windows: the virtual device (a Linux program) on a pseudo-terminal that
# the Wine prefix's COM3 leads to, and the Windows programs writing to COM3 through their Win32
# backend. Every byte they wrote is what the device read:
#   - kxt-play.exe plays a short program in both firmware modes;
#   - Ctrl+C during a play ends the run on the device, as Stop does;
#   - KXT GENER.exe, installed by Setup.exe --quiet, greets the device and puts its light in
#     stand-by, in both firmware modes;
#   - kxt-play.exe's words in a console window are the drive's language, whatever its code page.
#
#   check_wire.sh HOST_BIN WINDOWS_BUILD     (WINEPREFIX and KXT_WINDOWS_QT set, as CTest does)
set -euo pipefail
host_bin=$1
windows_build=$2
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../scripts/wine-run.sh"
work=$(mktemp -d)
sim_pid=
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -f "$WINEPREFIX/dosdevices/com3"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The device: DeviceSim links the prefix's com3 to its pseudo-terminal.
"$host_bin/DeviceSim" --port 3 --drive-c "$WINEPREFIX/drive_c" --log "$work/device.log" \
    >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do grep -q "COM3 is" "$work/sim.out" && break; sleep 0.1; done
grep -q "COM3 is" "$work/sim.out" || fail "the virtual device did not start: $(cat "$work/sim.out")"

# What the device read since the last mark: the commands, one line each.
mark() { : >"$work/device.log"; }
received() { grep -oE '^[0-9]+' "$work/device.log" | tr '\n' ' ' | sed 's/ $//'; }
expect() {
    local what=$1 expected=$2 got
    got=$(received)
    # One stream of bytes: the device tells commands apart by the silence between them, which
    # a busy machine may shorten.
    [ "${got// /}" = "${expected// /}" ] || fail "$what: the device read '$got', expected '$expected'"
    echo "ok: $what: $got"
}

drive=$work/drive_c
# The desktop Windows names lies on drive C, which the programs here find in $drive.
mkdir -p "$drive/users/$(id -un)/Desktop"
program="$windows_build/medium/Data/PowerEN.txt"
cp "$program" "$work/PowerEN.txt"
play() { (cd "$work" && ZRT_DRIVE_C="$drive" "$run" "$windows_build/bin/kxt-play.exe" "$@" </dev/null); }
export ZRT_TIME_SCALE=0.05

# A program of 26 s in each firmware mode. (The pacing is the same code as on Linux, counted
# there; here the waits have to end at all, which a Windows event loop once kept them from.)
mark
play play PowerEN.txt 1 --port COM3 --firmware old >"$work/play.out" 2>&1 ||
    fail "kxt-play.exe play: $(cat "$work/play.out")"
sleep 0.3
expect "kxt-play.exe, old firmware" "44 1000 20000 16667 13334 10001 10000 783 12 12"
mark
play play PowerEN.txt 1 --port COM3 --firmware new >"$work/play.out" 2>&1 ||
    fail "kxt-play.exe play: $(cat "$work/play.out")"
sleep 0.3
expect "kxt-play.exe, new firmware" "30 30 1000 20000 16667 13334 10001 10000 783 13 13 20 20"

# Stopped during a play: Ctrl+C (Wine hands SIGINT to a console program as Ctrl+C) ends the
# run as Stop does; the device hears the run's end and the stand-by light.
stop_during_play() {
    local signal=$1 firmware=$2 ending=$3
    mark
    # The signal goes to the program itself: the subshell becomes it. The play before was cut
    # off here too: this one replaces its place.
    (cd "$work" && ZRT_DRIVE_C="$drive" ZRT_TIME_SCALE=0.2 exec "$run" \
        "$windows_build/bin/kxt-play.exe" play PowerEN.txt 2 --port COM3 --firmware "$firmware" --replace \
        </dev/null >"$work/play.out" 2>&1) &
    local player=$!
    for _ in $(seq 200); do [ "$(received | wc -w)" -ge 3 ] && break; sleep 0.05; done
    kill -"$signal" "$player"
    wait "$player" && fail "kxt-play.exe stopped by $signal ended with success"
    sleep 0.3
    local got
    got=$(received)
    case "$got" in
    *" $ending") echo "ok: $signal during a play ($firmware firmware): $got" ;;
    *) fail "$signal during a play ($firmware firmware): the device read '$got', not ending in '$ending'" ;;
    esac
}
stop_during_play INT new "13 13 20 20"
stop_during_play INT old "12 12"

# The window program, installed as a user installs it, greets the device at its start.
(cd "$windows_build/medium" && ZRT_DRIVE_C="$drive" QT_QPA_PLATFORM=offscreen \
    "$run" ./Setup.exe --quiet </dev/null >"$work/setup.out" 2>&1) ||
    fail "Setup.exe --quiet: $(cat "$work/setup.out")"
greeting() {
    local firmware=$1 expected=$2
    if [ "$firmware" = new ]; then : >"$drive/WooKxDaz9/KXT_Color.dat"; else rm -f "$drive/WooKxDaz9/KXT_Color.dat"; fi
    mark
    (cd "$drive/WinZRT" && ZRT_DRIVE_C="$drive" QT_QPA_PLATFORM=offscreen \
        exec "$run" "./KXT GENER.exe" </dev/null >"$work/window.out" 2>&1) &
    local window=$!
    for _ in $(seq 300); do [ "$(received | wc -w)" -ge "$(echo "$expected" | wc -w)" ] && break; sleep 0.05; done
    sleep 0.5
    kill "$window" 2>/dev/null || fail "KXT GENER.exe ended by itself: $(cat "$work/window.out")"
    wait "$window" 2>/dev/null || true
    # Killed, it could not take away its mark of a running instance.
    rm -f "$drive/WooKxDaz9/RunKXT.dat"
    expect "KXT GENER.exe greets the device ($firmware firmware)" "$expected"
}
greeting old "22 88 66 44 12 20"
# The new firmware needs no greeting: the stand-by light alone.
greeting new "20"

# A console is written in its own characters: Russian reaches the terminal Wine's console runs
# on as Russian, not as the question marks of another code page. (`script` gives the program a
# terminal, which Wine makes its console.)
russian=$work/drive_ru
mkdir -p "$russian/WooKxDaz9"
printf '\x04\x00\x00\x00' >"$russian/WooKxDaz9/dLangv.dat"
script -qec "cd '$work' && ZRT_DRIVE_C='$russian' '$run' '$windows_build/bin/kxt-play.exe' --bogus" \
    /dev/null </dev/null >"$work/console.out" 2>&1 || true
grep -q "неизвестный параметр «--bogus»; см. --help" "$work/console.out" ||
    fail "kxt-play.exe in a console: $(cat -v "$work/console.out")"
echo "ok: kxt-play.exe speaks Russian in a console"

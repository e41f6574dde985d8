#!/usr/bin/env bash
# The Windows user's path, end to end, in a fresh Wine prefix that has no Qt anywhere (no
# WINEPATH, no Qt variables): the installer runs silently (/S) and installs; the desktop's
# shell links lead to files and folders that exist; the installed C:\WinZRT\KXT GENER.exe,
# on a desktop (Xvfb with a window manager), greets the virtual device on COM3 and a
# screenshot of it is kept (build-windows/screenshots/installed.png); the installed
# kxt-play.exe lists, plans, plots and plays.
#
#   check_installer.sh HOST_BIN WINDOWS_BUILD INSTALLER
set -euo pipefail
host_bin=$1
windows_build=$2
installer=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
sim_pid=
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$installer" ] || fail "no installer at $installer: build the target windows_installer"

export WINEPREFIX=$work/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH DISPLAY WAYLAND_DISPLAY
while IFS='=' read -r name _; do case "$name" in QT_* | WINEQT_*) unset "$name" ;; esac; done < <(env)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$wine" wineboot --init >"$work/wineboot.log" 2>&1
for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
user=$(basename "$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v -e /Public -e /public | head -n 1)")
desktop=$WINEPREFIX/drive_c/users/$user/Desktop
c=$WINEPREFIX/drive_c

# Installed without a question.
"$wine" "$(winepath -w "$installer" 2>/dev/null || echo "Z:$installer")" /S >"$work/install.log" 2>&1 ||
    fail "the installer failed: $(cat "$work/install.log")"
for installed in "WinZRT/KXT GENER.exe" WinZRT/kxt-play.exe WinZRT/Qt6Core.dll \
    WinZRT/platforms/qwindows.dll WinZRT/libstdc++-6.dll WooKxDaz9/CH341SER/WINDOWS.txt \
    "DI_Zuru Data/Program/PowerEN.txt" WooKxDaz9/InstalKXT.dat; do
    [ -f "$c/$installed" ] || fail "not installed: C:\\$installed"
done
[ -z "$(ls "$WINEPREFIX/drive_c/users/$user/Temp" 2>/dev/null | grep -i nsis)" ] ||
    fail "the installer left its temporary folder"
echo "ok: installed into C:\\WinZRT, C:\\WooKxDaz9, C:\\ZRTherapy, C:\\DI_Zuru Data"

# Each shell link on the desktop leads somewhere: the local path it holds (the link's 8-bit
# string, read here without our own reader) is a file or folder of the prefix.
links=0
for link in "$desktop"/*.lnk; do
    target=$(strings -n 4 "$link" | grep -m 1 -E '^[A-Za-z]:\\' || true)
    [ -n "$target" ] || fail "$(basename "$link") names no local path"
    host="$c/$(printf '%s' "${target:3}" | tr '\\' '/')"
    [ -e "$host" ] || fail "$(basename "$link") leads to $target, which does not exist"
    links=$((links + 1))
done
for expected in "KXT GENER.lnk" "KXT Driver.lnk" "ZU Darorov DATA.lnk" "DI_Zuru DATA.lnk"; do
    [ -f "$desktop/$expected" ] || fail "no $expected on the desktop: $(ls "$desktop")"
done
grep -q '^URL=http' "$desktop/DI Zuru.url" || fail "DI Zuru, which is not installed, leads nowhere"
echo "ok: $links shell links on the desktop lead to what exists; DI Zuru opens its page"

# The device on COM3, and a desktop for the window.
"$host_bin/DeviceSim" --port 3 --drive-c "$c" --log "$work/device.log" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do grep -q "COM3 is" "$work/sim.out" && break; sleep 0.1; done
grep -q "COM3 is" "$work/sim.out" || fail "the virtual device did not start"

export ZRT_TIME_SCALE=0.05
run_installed() { (cd "$c/WinZRT" && exec "$wine" "$@"); }
run_installed kxt-play.exe list 'C:\DI_Zuru Data\Program\PowerEN.txt' >"$work/list.out" 2>&1 ||
    fail "kxt-play.exe list: $(cat "$work/list.out")"
grep -q "Relaxation" "$work/list.out" || fail "kxt-play.exe list: $(cat "$work/list.out")"
run_installed kxt-play.exe plan 'C:\DI_Zuru Data\Program\PowerEN.txt' 1 --firmware old >"$work/plan.out" 2>&1 ||
    fail "kxt-play.exe plan: $(cat "$work/plan.out")"
grep -qP '^26\t12\t' "$work/plan.out" || fail "kxt-play.exe plan: $(cat "$work/plan.out")"
run_installed kxt-play.exe plot 'C:\DI_Zuru Data\Program\PowerEN.txt' 1 -o 'C:\plan.png' >"$work/plot.out" 2>&1 ||
    fail "kxt-play.exe plot: $(cat "$work/plot.out")"
[ "$(head -c 8 "$c/plan.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "kxt-play.exe plot wrote no PNG: $(cat "$work/plot.out")"
: >"$work/device.log"
run_installed kxt-play.exe play 'C:\DI_Zuru Data\Program\PowerEN.txt' 1 --port COM3 --firmware old \
    >"$work/play.out" 2>&1 || fail "kxt-play.exe play: $(cat "$work/play.out")"
sleep 0.3
played=$(grep -oE '^[0-9]+' "$work/device.log" | tr '\n' ' ' | sed 's/ $//')
[ "${played// /}" = "44100020000166671333410001100007831212" ] ||
    fail "kxt-play.exe play: the device read '$played'"
echo "ok: the installed kxt-play.exe lists, plans, plots and plays: $played"

# The window, from the installed folder, on a desktop: it greets the device, and plays the
# first program of PowerEN.txt by clicks (DI Zuru, the file's name, the program, Play). The
# prefix's server, started without a display, goes first: Wine's windows need one.
#   on_desktop SCREENSHOT whole|cut: the run plays to its end, or the session ends during it;
#   either way the session ends then (Wine's end of the session: WM_QUERYENDSESSION and
#   WM_ENDSESSION to every window), and the program with it.
on_desktop() {
    "$wineserver" -k 2>/dev/null || true
    : >"$work/device.log"
    "$here/../../scripts/on-desktop.sh" 1280x1024 light bash -c '
        set -u
        unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
        log=$3/device.log
        heard() { grep -oE "^[0-9]+" "$log" | tr "\n" " "; }
        until_heard() { for _ in $(seq 600); do case " $(heard)" in *"$1") return 0 ;; esac; sleep 0.05; done; return 1; }
        (cd "$1/WinZRT" && exec "$2" "KXT GENER.exe" >"$3/window.out" 2>&1) &
        window=$!
        for _ in $(seq 300); do
            w=$(xdotool search --name "^KXT Generator 1.6.04" 2>/dev/null | head -n 1)
            [ -n "$w" ] && break
            sleep 0.1
        done
        [ -n "$w" ] || { echo "no window"; exit 1; }
        until_heard " 20 " || { echo "no greeting"; exit 1; }
        sleep 1
        # Where the controls are in the window (its client area), as the design places them.
        xdotool mousemove --window "$w" 239 64 click 1
        sleep 2
        xdotool type --delay 30 "PowerEN.txt"
        xdotool key Return
        sleep 2
        xdotool mousemove --window "$w" 476 39 click 1
        sleep 1
        xdotool mousemove --window "$w" 645 60 click 1
        if [ "$6" = whole ]; then
            until_heard " 783 12 12 " || { echo "the run did not end"; exit 1; }
            sleep 1
        else
            until_heard " 1000 " || { echo "the run did not start"; exit 1; }
        fi
        "$4/kxt_screenshot" "$5"
        # The program leaves in order, as at a logoff: the next start finds no mark of it.
        "$2" wineboot --end-session
        for _ in $(seq 200); do kill -0 $window 2>/dev/null || break; sleep 0.05; done
        ! kill -0 $window 2>/dev/null || { echo "the program outlived the session"; exit 1; }
    ' sh "$c" "$wine" "$work" "$host_bin" "$1" "$2" || fail "the installed program on a desktop ($2)"
    "$wineserver" -k 2>/dev/null || true
    heard=$(grep -oE '^[0-9]+' "$work/device.log" | tr '\n' ' ' | sed 's/ $//')
}
mkdir -p "$windows_build/screenshots"
shot=$windows_build/screenshots/installed.png
rm -f "$shot"
on_desktop "$shot" whole
expected="22 88 66 44 12 20 44 1000 20000 16667 13334 10001 10000 783 12 12"
[ "${heard// /}" = "${expected// /}" ] ||
    fail "the installed program: the device read '$heard', expected '$expected': $(cat "$work/window.out")"
[ -s "$shot" ] || fail "no screenshot"
echo "ok: the installed KXT GENER.exe greets the device on COM3 and plays by clicks: $heard; screenshot $shot"

# The session ends during a run (at a time scale where the run is seconds long): the device
# hears the run's end, after the silence it needs, before the program is gone.
ZRT_TIME_SCALE=0.2 on_desktop "$windows_build/screenshots/installed-run.png" cut
case "$heard" in
"22 88 66 44 12 20 44 1000 12 12") echo "ok: the session's end during a run ends the run on the device: $heard" ;;
*) fail "the session ended during a run: the device read '$heard': $(cat "$work/window.out")" ;;
esac

#!/usr/bin/env bash
# The Windows tests' Wine prefix:
#
#   wine-prefix.sh start DIR   makes a fresh prefix in DIR and leaves its wine server running
#   wine-prefix.sh stop DIR    ends that server
#
# Fresh every run, so nothing a former run installed or left in the registry is found.
set -euo pipefail
action=${1:?usage: wine-prefix.sh start|stop DIR}
export WINEPREFIX=${2:?usage: wine-prefix.sh start|stop DIR}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
case "$action" in
start)
    [ -d "$WINEPREFIX" ] && { "$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
    mkdir -p "$WINEPREFIX"
    # Persistent: the server outlives each program until `stop`. It and the prefix's own
    # services run on after this script: they must not hold its output open, or whoever reads
    # it (CTest) would wait for them.
    "$wineserver" -p </dev/null >"$WINEPREFIX.log" 2>&1
    /usr/lib/wine/wine64 wineboot --init </dev/null >>"$WINEPREFIX.log" 2>&1
    # Wine links the user's Desktop, Documents and the like to the Linux home: a Windows
    # program's files would land in the real ~/Desktop. The prefix gets folders of its own.
    for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
        if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    echo "wine prefix ready: $WINEPREFIX"
    ;;
stop)
    "$wineserver" -k 2>/dev/null || true
    ;;
*) echo "usage: wine-prefix.sh start|stop DIR" >&2; exit 2 ;;
esac

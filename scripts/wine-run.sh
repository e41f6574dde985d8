#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, as CTest runs the Windows tests:
#
#   WINEPREFIX=DIR KXT_WINDOWS_QT=QT_PREFIX wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# The program finds Qt's DLLs and plugins in the Qt for Windows the build used and the
# compiler's runtime DLLs in the cross compiler's folders, as it would find them beside it once
# installed; Wine's own dialogs and add-on installers stay away. Without KXT_WINE_DISPLAY the
# program sees no X display: the tests run offscreen.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix to run in}"
: "${KXT_WINDOWS_QT:?KXT_WINDOWS_QT names the Qt for Windows of the build}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialog when a prefix is made; no menu entries for it.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$KXT_WINDOWS_QT/bin;Z:$runtime;Z:/usr/x86_64-w64-mingw32/lib"
export QT_PLUGIN_PATH="Z:$KXT_WINDOWS_QT/plugins"
# Fonts for the offscreen platform, which has no system font database on Windows.
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/dejavu}
# Wine keeps the host's QT_ variables from Windows programs (they are meant for Linux's Qt);
# it hands on WINEQT_X as QT_X instead.
while IFS='=' read -r name _; do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done < <(env)
if [ -n "${KXT_WINE_DISPLAY:-}" ]; then
    export DISPLAY=$KXT_WINE_DISPLAY
else
    unset DISPLAY WAYLAND_DISPLAY
fi
exec /usr/lib/wine/wine64 "$@"

#!/usr/bin/env bash
# `make demo` installs what the demo needs and none of the tests' tools; `make test` installs
# all of it.
set -euo pipefail
deps=$1/scripts/install-deps.sh
demo=$("$deps" --list demo)
all=$("$deps" --list)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian weston qt6-wayland clang-format appstream desktop-file-utils openbox \
    qt6-gtk-platformtheme dbus-daemon; do
    grep -qx "$tool" <<<"$demo" && fail "the demo's list holds the test tool $tool"
    grep -qx "$tool" <<<"$all" || fail "the full list lacks $tool"
done
# The demo builds the programs and shows them under Xvfb.
for needed in cmake ninja-build g++ qt6-base-dev qt6-serialport-dev librsvg2-bin xvfb xdotool; do
    grep -qx "$needed" <<<"$demo" || fail "the demo's list lacks $needed"
done
echo "demo: $(wc -l <<<"$demo") packages; all: $(wc -l <<<"$all")"

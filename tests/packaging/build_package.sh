#!/usr/bin/env bash
# Builds the Debian package from this build into <out> once, for the checks that read it.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
ls "$out"/*.deb

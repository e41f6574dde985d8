#!/usr/bin/env bash
# Installs, with apt-get, exactly the Debian packages the build, the tests and the demo
# need and this machine does not have yet.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-translations-l10n libgl-dev xvfb xauth xdotool openbox qt6-gtk-platformtheme fonts-dejavu-core fonts-dejavu-extra dbus-daemon desktop-file-utils appstream librsvg2-bin lintian weston qt6-wayland clang-format)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}"

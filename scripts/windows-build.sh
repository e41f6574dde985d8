#!/usr/bin/env bash
# The Windows build, cross-compiled here:
#
#   windows-build.sh LINUX_BUILD WINDOWS_BUILD JOBS
#
# Qt Base for Windows comes from the cache (scripts/windows-qt.sh builds it the first time);
# the medium's drawing and layout tools run from the Linux build, where they are built first.
# Builds the programs, the tests, the medium with the runtime beside its programs, the medium
# as a zip and the installer.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
linux_build=$(realpath -m "${1:?usage: windows-build.sh LINUX_BUILD WINDOWS_BUILD JOBS}")
windows_build=$(realpath -m "${2:?usage: windows-build.sh LINUX_BUILD WINDOWS_BUILD JOBS}")
jobs=${3:-$(nproc)}

cmake --build "$linux_build" -j "$jobs" --target kxt_picgen kxt_mkmedium DeviceSim kxt_screenshot
qt=$(JOBS=$jobs "$here/windows-qt.sh")
# Configured again when the Qt it was configured with is gone (a new cache key).
if [ -f "$windows_build/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$windows_build/CMakeCache.txt" &&
    ! grep -qxF "CMAKE_PREFIX_PATH:PATH=$qt" "$windows_build/CMakeCache.txt"; then
    rm -rf "$windows_build"
fi
if [ ! -f "$windows_build/build.ninja" ]; then
    cmake -S "$here/.." -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DKXT_HOST_TOOLS="$linux_build/tools" -DKXT_HOST_BIN="$linux_build/bin"
fi
cmake --build "$windows_build" -j "$jobs"
cmake --build "$windows_build" -j "$jobs" --target windows_zip windows_installer
ls -l "$windows_build"/kxt-generator-*-win64.zip "$windows_build"/KXT-Generator-*-Setup.exe

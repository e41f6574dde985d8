#!/usr/bin/env bash
# Runs a QtTest program of the Windows build under Wine and prints its log:
#
#   wine-test.sh TEST.exe [ARGUMENTS...]
#
# A Windows QtTest program without a console (its output a pipe, as under CTest) logs to the
# debugger instead of standard output, so the log goes to a file, printed when it ends. The exit
# code is the test's.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
"$here/wine-run.sh" "$@" -o "Z:$log,txt"
status=$?
cat "$log"
exit $status

#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes of it
# (.clang-format; `make format` applies it), or includes one of our headers without naming its
# folder. Usage: check-format.sh <source dir>
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing: run scripts/install-deps.sh" >&2; exit 1; }
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: not a git checkout, nothing to check"
    exit 0
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# Generated headers (ui_*.h, *.moc) are the only ones included by their bare name.
bare=$(git ls-files -z '*.cpp' '*.h' | xargs -0 grep -nE '^\s*#\s*include\s+"([^/"]+|\.\.[^"]*)"' |
    grep -vE '"(ui_[^"]+\.h|[^"]+\.moc)"' || true)
if [ -n "$bare" ]; then
    echo "check-format: include our headers by their folder (\"platform/Files.h\", \"shell/Unit19.h\"):" >&2
    echo "$bare" >&2
    exit 1
fi
echo "check-format: every file is as clang-format makes it, every include names its folder"

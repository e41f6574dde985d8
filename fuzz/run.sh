#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour checks) in
# the build folder given (default build-fuzz), then runs each target for $FUZZ_SECONDS (default
# 60), one after the other. New inputs go to <build>/fuzz-work/<target>/corpus, so the seed
# corpus of the repository stays as it is; a crashing input is kept beside it as crash-<hash>,
# and the target's log is fuzz-0.log there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-2}
targets=(program_file client_file settings)

# clang and its libFuzzer runtime, from Debian's packages.
need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    need+=(libclang-rt-dev)
if [ ${#need[@]} -gt 0 ]; then
    echo "Installing: ${need[*]}"
    if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq "${need[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKXT_FUZZ=ON
cmake --build "$build" -j "$jobs" --target fuzz_targets

build=$(cd "$build" && pwd)
root=$PWD
status=0
for target in "${targets[@]}"; do
    work="$build/fuzz-work/$target"
    mkdir -p "$work/corpus"
    echo "== fuzz_$target for ${seconds} s"
    # -jobs=1: one fuzzing process at a time; its output is fuzz-0.log in the work folder.
    if (cd "$work" && LC_ALL=C.UTF-8 UBSAN_OPTIONS=print_stacktrace=1 nice -n 10 \
        "$build/fuzz/fuzz_$target" -jobs=1 -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -dict="$root/fuzz/$target.dict" \
        -artifact_prefix="$work/" corpus "$root/fuzz/corpus/$target" >"$work/jobs.log" 2>&1); then
        grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec)' \
            "$work/fuzz-0.log"
    else
        status=1
        grep -m1 -A40 -E '^==[0-9]+==ERROR|runtime error|broken promise|^ERROR:' \
            "$work/fuzz-0.log" || tail -n 40 "$work/fuzz-0.log"
        echo "fuzz_$target found a fault; the input is $work/crash-*, the log $work/fuzz-0.log"
    fi
done
exit $status

#!/usr/bin/env bash
# The test command (`make test`): the whole suite on the normal build, then again on a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, where every report is an error.
#
# Most of the suite's time is spent waiting on the time scale, not computing, so the
# sanitized build is configured while the normal build compiles and compiles while the normal
# suite runs; the normal suite's output is shown once it ends. (Measured: a normal suite that
# yields the processor to the build, under nice, takes twice as long and the build no less.) The tests hold on a busy machine: none of them times the machine.
#
# Usage: test-suite.sh [--sanitized-only] <normal build dir> <sanitized build dir> <jobs>
#                      [cmake flags...]
# With --sanitized-only (`make test-sanitized`) only the sanitized build and its suite run.
set -uo pipefail
sanitized_only=false
if [ "${1:-}" = --sanitized-only ]; then
    sanitized_only=true
    shift
fi
build=$1
sanitized=$2
jobs=$3
shift 3

# Tests mostly wait: twice as many at once as there are cores keeps the cores busy while the
# sanitized build compiles beside them; alone, the sanitized suite runs three per core.
test_jobs=$((jobs * 2))
sanitized_test_jobs=$((jobs * 3))

configure_sanitized() {
    cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKXT_SANITIZE=ON "$@"
}

if $sanitized_only; then
    configure_sanitized "$@" && cmake --build "$sanitized" -j "$jobs" || exit
else
    # Configuring is mostly small compiler checks, one after the other: beside the normal
    # build it costs that build little and the sanitized one its half minute.
    mkdir -p "$sanitized"
    configure_sanitized "$@" >"$sanitized/configure.log" 2>&1 &
    configuring=$!
    cmake --build "$build" -j "$jobs" || { wait "$configuring"; exit 1; }

    log=$build/Testing/suite.log
    mkdir -p "$build/Testing"
    echo "== the suite on $build, while $sanitized builds (its output follows the build)"
    (cd "$build" && exec ctest --output-on-failure -j "$test_jobs") >"$log" 2>&1 &
    suite=$!

    wait "$configuring"
    configured=$?
    cat "$sanitized/configure.log"
    if [ "$configured" -eq 0 ]; then
        cmake --build "$sanitized" -j "$jobs"
        built=$?
    else
        built=$configured
    fi

    wait "$suite"
    normal=$?
    cat "$log"
    if [ "$normal" -ne 0 ]; then
        echo "== the suite failed on $build" >&2
        exit "$normal"
    fi
    [ "$built" -eq 0 ] || { echo "== the sanitized build failed" >&2; exit "$built"; }

    # Until the sanitized suite has timed a run of its own, the normal run's timings let it
    # start its longest tests first.
    mkdir -p "$sanitized/Testing/Temporary"
    cp -n "$build/Testing/Temporary/CTestCostData.txt" "$sanitized/Testing/Temporary/" 2>/dev/null
fi

echo "== the suite on $sanitized"
cd "$sanitized" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure -j "$sanitized_test_jobs"

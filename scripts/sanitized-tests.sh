#!/usr/bin/env bash
# sanitized-tests.sh: runs the tests of the public interface under the address and undefined-behaviour sanitizers,
# and the tests that run threads under the thread sanitizer. Further arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."

suppressions="$PWD/tests/sanitizers"
parallel=$(( ($(nproc) + 1) / 2 ))

# The graphics driver is not built with the sanitizers; what they report of it is suppressed by its library's name.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$suppressions/threads.supp:halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0"

# run PRESET LABELS TARGETS...: builds the targets in the preset's folder and runs the tests with those labels.
run() {
    local preset=$1 labels=$2
    shift 2
    cmake --preset "$preset" -DOSTREL_WERROR="${CI:-OFF}" >/dev/null
    cmake --build "build-$preset" --target "$@"
    ctest --test-dir "build-$preset" --output-on-failure --no-tests=error --parallel "$parallel" -L "$labels" \
        "${ctestArguments[@]}"
}

ctestArguments=("$@")
run asan '^(host|stress)$' test_host test_stress
run tsan '^(host|stress|engine|render)$' test_host test_stress test_engine test_render

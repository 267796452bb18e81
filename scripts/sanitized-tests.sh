#!/usr/bin/env bash
# sanitized-tests.sh: runs the tests of the public interface under the address and undefined-behaviour sanitizers,
# and the whole suite under the thread sanitizer. Further arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."

suppressions="$PWD/tests/sanitizers"
parallel=$(( ($(nproc) + 1) / 2 ))

# The graphics driver is not built with the sanitizers; what they report of it is suppressed by its libraries' names.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Lock order is not checked: the driver takes locks of the X and unwinding libraries while it compiles shaders, under
# the window system's lock, and no suppression by its name reaches those.
export TSAN_OPTIONS="suppressions=$suppressions/threads.supp:halt_on_error=1:detect_deadlocks=0:report_signal_unsafe=0"

# run PRESET TARGETS -- CTEST_SELECTION...: builds the targets in the preset's folder and runs the selected tests.
run() {
    local preset=$1 targets=()
    shift
    while [ "$1" != -- ]; do targets+=("$1"); shift; done
    shift
    cmake --preset "$preset" -DOSTREL_WERROR="${CI:-OFF}" >/dev/null
    cmake --build "build-$preset" --target "${targets[@]}"
    ctest --test-dir "build-$preset" --output-on-failure --no-tests=error --parallel "$parallel" "$@" "${extra[@]}"
}

# Fifty views in a row measure the heap and the resident size, which the sanitizers' allocators do not keep flat; the
# plain run has them. The test that pans and zooms with the real pointer counts on frames keeping up with it, which
# they don't always do under the sanitizers on a busy machine; the plain run has it too.
skipped='ViewCycles|ToolpathDisplay\.FollowsTheMouse'
# The tables of cutters judge every vertex against a brute-force search over the tool's poses on the processor, which
# the sanitizers slow tenfold: they check geometry, which the plain run has, through the same calls as the tests that
# stay. The thread sanitizer also leaves out the long cutters, whose splits of the work dispatch thousands of times.
skipped+='|EveryCutter\.|GeneratedCutter\.'
extra=(--exclude-regex "$skipped" "$@")

run asan test_host test_stress test_fuzz -- --label-regex '^(host|stress|fuzz)$'

# The OpenMP runtime is not built with the sanitizer either, and its barriers would look like races; so parallel loops
# run on one thread, and the two tests that set the thread count themselves to compare the results stay out. The whole
# suite runs but the fuzzing replays, which the address sanitizer has, and the project's own checks of its sources and
# its package.
extra=(--exclude-regex "$skipped|LongCutters\.|DoesNotDependOnTheThreadCount|DependNeitherOnThreadsNorOnThePreviousToolpath" "$@")
OMP_NUM_THREADS=1 run tsan all -- --label-exclude '^(fuzz|project)$'

#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests. Further arguments go to ctest, e.g. ./test.sh -L geometry
# ./test.sh windows [ARGUMENTS...] does the same for the Windows DLL, under Wine.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = windows ]; then
    shift
    exec scripts/test-windows.sh "$@"
fi

scripts/setup.sh
cmake --preset default -DOSTREL_WERROR="${CI:-OFF}"
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(( ($(nproc) + 1) / 2 ))" "$@"

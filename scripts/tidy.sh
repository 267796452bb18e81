#!/usr/bin/env bash
# tidy.sh [REGEX]: runs clang-tidy with the project's configuration over the sources that the default build compiles,
# or those whose path matches REGEX. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh scripts/packages.txt scripts/packages-tidy.txt
[ -f build/compile_commands.json ] || cmake --preset default >/dev/null
log=$(mktemp)
# The compiler of the build gives the warnings; this gives the checks. Clang cannot yet capture structured bindings in
# OpenMP regions, so the loops are read as plain loops.
run-clang-tidy-16 -p build -quiet -j "$(nproc)" -extra-arg=-Wno-everything -extra-arg=-fno-openmp \
    "${1:-(Platform|Quarrix|Ostrel|examples|bench|tests)/.*\.cpp$}" >"$log" 2>&1 || true
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u || true)
rm -f "$log"
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    echo "$(printf '%s\n' "$findings" | wc -l) findings"
    exit 1
fi
echo "clang-tidy: no findings"

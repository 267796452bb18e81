#!/usr/bin/env bash
# install-and-build.sh BUILD_DIR SOURCE_DIR WORK_DIR: installs the built library into WORK_DIR and builds the minimal
# example against it with find_package, as a host would.
set -euo pipefail
build=$1 source=$2 work=$3

rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/tests/package" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
      -DEXAMPLE_SOURCE="$source/examples/minimal.cpp" >/dev/null
cmake --build "$work/host" >/dev/null
# The program must find the library through the installed package alone. grep reads the whole list: one that stopped
# at the first match could end ldd with a broken pipe, which pipefail takes for a failure.
ldd "$work/host/minimal" | grep "$work/prefix/.*libOstrel.so" >/dev/null
echo "built $work/host/minimal against the installed package"

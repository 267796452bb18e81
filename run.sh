#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example host.
# Without a display it leaves a picture and the machined part in build/demo/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh
cmake --preset default
cmake --build build --target machining

if [ -n "${DISPLAY:-}" ]; then
    exec build/bin/machining
fi
SCREEN_SIZE=1600x900 scripts/with-display.sh scripts/photograph-example.sh build/demo

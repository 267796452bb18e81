#!/usr/bin/env bash
# with-display.sh COMMAND...: runs the command on a virtual X display of its own.
set -euo pipefail

# The server picks a free number and prints it once it accepts clients.
exec {numbers}< <(exec Xvfb -displayfd 1 -screen 0 "${SCREEN_SIZE:-1920x1200}x24" -dpi 96 -nolisten tcp -noreset 2>/dev/null)
server=$!
trap 'kill $server 2>/dev/null' EXIT
read -r -u $numbers number || { echo "Xvfb did not start" >&2; exit 1; }

# Several of these run side by side, where idle OpenMP threads that spin would starve the software renderer.
OMP_WAIT_POLICY=passive DISPLAY=:$number "$@"

#!/usr/bin/env bash
# with-wine.sh PROGRAM.exe [ARGUMENTS...]: runs a Windows program under Wine, on a virtual X display of its own.
# The Wine prefix is the build's own (WINEPREFIX, set by test.sh), never the user's.
set -euo pipefail

: "${WINEPREFIX:?WINEPREFIX names the Wine prefix to use}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES='mscoree,mshtml='
# Each run has a server of its own, so that runs side by side do not share one display.
exec "$(dirname "$0")/with-display.sh" bash -c 'wine "$@"' wine "$@"

#!/usr/bin/env bash
# with-wine.sh PROGRAM.exe [ARGUMENTS...]: runs a Windows program under Wine, in the prefix and on the display that
# scripts/test-windows.sh prepared.
set -euo pipefail

: "${WINEPREFIX:?WINEPREFIX names the Wine prefix to use}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES='mscoree,mshtml='
exec wine "$@"

#!/usr/bin/env bash
# setup.sh [LIST...]: installs the missing Debian packages of the given lists (default: scripts/packages.txt).
set -euo pipefail

[ $# -gt 0 ] || set -- "$(dirname "$0")/packages.txt"
if ! command -v dpkg-query >/dev/null; then
    echo "This is not a Debian system; the packages in $* are taken to be installed." >&2
    exit 0
fi

missing=()
for package in $(grep -hv '^#' "$@"); do
    [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "Installing ${missing[*]}"
asRoot=()
[ "$(id -u)" = 0 ] || asRoot=(sudo)
"${asRoot[@]}" apt-get update -qq || echo "Some package lists could not be refreshed; trying with those at hand." >&2
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# test-windows.sh [CTEST ARGUMENTS...]: cross-builds the DLL, the example hosts and the tests of the public interface
# for 64-bit Windows, checks what the DLL exports and needs, and runs the tests under Wine with software OpenGL.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh scripts/packages.txt scripts/packages-windows.txt
build=build-windows
JOBS=${JOBS:-$(nproc)} scripts/windows-deps.sh "$build/deps"
cmake --preset windows -DOSTREL_WERROR="${CI:-OFF}"
cmake --build "$build" -j "${JOBS:-$(nproc)}"

# The DLL exports the public functions under their plain names and needs nothing but the system's own libraries.
dll=$build/bin/Ostrel.dll
exported=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -nE 's/^\s*\[ *[0-9]+\] //p' | sort)
declared=$(grep -ho 'OSV_API [^(]*(' Ostrel/include/Ostrel/*.h | grep -oE 'OSV_[A-Z][a-z][A-Za-z0-9_]*' | sort -u)
echo "Ostrel.dll exports $(wc -l <<<"$exported") names; the headers declare $(wc -l <<<"$declared")"
if [ "$exported" != "$declared" ]; then
    diff <(echo "$declared") <(echo "$exported") >&2 || true
    echo "The DLL's exports differ from the headers' declarations (< declared only, > exported only)" >&2
    exit 1
fi
for binary in "$dll" "$build"/bin/*.exe; do
    for needed in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
        case ${needed,,} in
        kernel32.dll | user32.dll | gdi32.dll | gdiplus.dll | comdlg32.dll | shell32.dll | ole32.dll | msvcrt.dll | \
            opengl32.dll | advapi32.dll | ostrel.dll) ;;
        *) echo "$(basename "$binary") needs $needed, which Windows does not have" >&2; exit 1 ;;
        esac
    done
done

# A private Wine prefix, made once; tests run on one virtual display, one at a time, since they share its pointer and
# keyboard and one Wine server.
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$WINEPREFIX"
scripts/with-display.sh bash -c '
    wineboot --init >/dev/null 2>&1
    ctest --test-dir "$0" --output-on-failure --no-tests=error --timeout 300 "$@"
    status=$?
    wineserver --kill
    exit $status' "$build" "$@"

#!/usr/bin/env bash
# test-windows.sh [--build-only | CTEST ARGUMENTS...]: cross-builds the DLL, the example hosts and the tests of the
# public interface for 64-bit Windows, checks what the DLL exports and needs, and runs the tests under Wine with
# software OpenGL. With --build-only it stops after the checks.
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

if [ "${1:-}" = --build-only ]; then
    echo "Ostrel.dll and the Windows tests are built; the tests were not run"
    exit 0
fi

# Tests that do not pass under Wine, and why. They run on Linux; none may be added here without a reason.
knownFailures=(
    # Wine does not move the keyboard back from an embedded view to the host's window.
    'View\.EmbeddedHandsTheKeyboardBackWhenTheCursorLeaves'
    # The host's thread waits in a plain join while other threads make children of its window, which on Windows waits
    # for the host's thread: a Windows host must go on handling messages then.
    'View\.TwentyOfThemFromTwoThreadsLeaveNoThreadBehind'
    # A capture of the host window lacks what an embedded child draws with OpenGL under Wine.
    'VisibleView\.ShowsTheThemeUprightAtAnySize/Embedded'
    # It takes the display away, which only X11 can do.
    'Library\.FailsCleanlyWithoutADisplay'
    # It points the settings folder elsewhere through XDG_CONFIG_HOME, but on Windows that folder is the one the shell
    # names, which no process can move for itself alone; writing the shared one would hand the stored colours to the
    # tests that run beside it.
    'StoredColours\.ComeBackInAFreshProcess'
)
# The generated and the long cutters judge the cut of the shaders that the Linux run has already judged, at length;
# under Wine they would only repeat it through the same exports as the table of cutters, which stays.
knownFailures+=('GeneratedCutter\.' 'LongCutters\.')
excluded=$(IFS='|'; echo "${knownFailures[*]}")

# A private Wine prefix, made once. The tests share one virtual display and one Wine server: those that move the
# pointer or take the keyboard one at a time, then the others three at a time.
inputTests='View\.|VisibleView\.|ToolpathDisplay\.'
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$WINEPREFIX"
scripts/with-display.sh bash -c '
    wineboot --init >/dev/null 2>&1
    # A crash prints its backtrace and ends the test, instead of waiting for a click on a dialog that nobody sees.
    wine reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    # Now and then Xlib under Wine deadlocks: a thread that reads the connection shared by all threads meets an error
    # of some earlier request (Wine makes such errors on purpose whenever it prepares to paint a window), and waits to
    # report it until the display is unlocked; but the thread that locked it, to take a picture of the screen or of an
    # OpenGL child, waits for that reader to hand over its reply. A test that runs out of time then runs once more.
    run() { ctest --test-dir "$0" --output-on-failure --no-tests=error --repeat after-timeout:2 "$@"; }
    run --exclude-regex "$1" --tests-regex "$2" "${@:3}"
    status=$?
    run --exclude-regex "$1|$2" --parallel 3 "${@:3}" || status=$?
    wineserver --kill
    exit $status' "$build" "$excluded" "$inputTests" "$@"

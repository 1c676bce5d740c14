#!/usr/bin/env bash
# Screenshots of the main window with a full MAME games list, in Night Mode and in light mode,
# taken under a virtual X server with the real program:
#   build/main_window_night.png, build/main_window_light.png
# The program folder is a copy of build/Zorvane set up with Debian's MAME; the first start runs
# the setup guide, which creates the MAME list (this takes minutes); the light shot comes from
# ticking "Night Mode" off in the Options menu.
# Installs Xvfb, xdotool, ImageMagick and Debian's mame when missing. MAME=/path/to/mame overrides the emulator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
mame=${MAME:-/usr/games/mame}
extra=(xdotool imagemagick)
[ -n "${MAME:-}" ] || extra+=(mame)
bash "$root/scripts/install-deps.sh" "${extra[@]}"
[ -x "$build/Zorvane/Zorvane" ] || { echo "build the program first (scripts/build.sh)" >&2; exit 1; }
[ -x "$mame" ] || { echo "no MAME at $mame" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then
        # Its close still writes its settings into the folder that goes next.
        for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -a "$build/Zorvane" "$work/"
folder=$work/Zorvane
mkdir -p "$folder/arcade"
printf '[MAME]\r\nemu_FileName=%s\r\n' "$mame" > "$folder/arcade/emulators.ini"
# The guide creates the arcade list and asks for nothing else.
printf '[CleanInstall]\r\nSelectArcadeEmulators=0\r\nCreateArcadeGamesList=1\r\nSelectConsoleComputerEmulators=0\r\nSelectConsoleComputerGamesFolders=0\r\nCreateConsoleComputerGamesList=0\r\n' \
    > "$folder/zv_extras.ini"

display=:$((100 + $$ % 400))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 2

# Waits up to $2 seconds for a visible window whose name matches $1; prints its id.
wait_window() {
    local deadline=$((SECONDS + $2)) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 1
    done
    return 1
}
press() {   # key presses into the focused window
    xdotool key --delay 150 "$@"
    sleep 1
}

"$folder/Zorvane" >"$work/run.log" 2>&1 &
app_pid=$!

guide=$(wait_window "Setup Guide|Guide" 60) || { echo "the setup guide did not show" >&2; cat "$work/run.log" >&2; exit 1; }
xdotool windowfocus --sync "$guide"
press Return   # "Continue": the MAME list is created from the emulator's output
# A first start asks for the scan mode once, before its first MAME list: the defaults are taken.
if scan=$(wait_window "Scan Games Mode" 90); then
    xdotool windowfocus --sync "$scan"
    press Return
fi

# The list is complete when its status file is there and the main window shows.
deadline=$((SECONDS + 1800))
until [ -s "$folder/arcade/games/mame.zvstatus" ]; do
    [ $SECONDS -lt $deadline ] || { echo "the MAME list was not created" >&2; exit 1; }
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended" >&2; cat "$work/run.log" >&2; exit 1; }
    sleep 5
done
main=$(wait_window "^Zorvane" 600) || { echo "the main window did not show" >&2; exit 1; }
sleep 15   # loading and filtering the full list
xdotool windowsize --sync "$main" 1500 900 windowmove --sync "$main" 40 40
xdotool windowfocus --sync "$main"
sleep 3
import -window "$main" "$build/main_window_night.png"

# Options > Night Mode, by keyboard: the item's place among the enabled commands depends
# on which commands are built, so each try moves one further and the window's brightness tells
# when the mode changed.
brightness() { convert "$1" -colorspace gray -format '%[fx:int(100*mean)]' info:; }
night_level=$(brightness "$build/main_window_night.png")
for downs in $(seq 0 10); do
    xdotool windowfocus --sync "$main"
    press alt+o
    for _ in $(seq 1 "$downs"); do press Down; done
    press Return
    sleep 3
    press Escape   # closes a window some other command may have opened
    xdotool windowsize --sync "$main" 1500 900 windowmove --sync "$main" 40 40
    sleep 2
    import -window "$main" "$work/try.png"
    if [ "$(brightness "$work/try.png")" -gt $((night_level + 30)) ]; then
        cp "$work/try.png" "$build/main_window_light.png"
        echo "saved $build/main_window_night.png and $build/main_window_light.png"
        exit 0
    fi
done
echo "Night Mode could not be switched off from the Options menu" >&2
exit 1

#!/bin/sh
# Screenshots of the first window under Xvfb, with a fresh home folder:
#   tools/screenshot.sh [build-folder] [out-folder]
# writes first-window-1280x1024.png (scale 1) and first-window-scale2.png (QT_SCALE_FACTOR=2).
# Further arguments come in pairs, a name and the keys typed once the first window is up (xdotool
# key names, one press each, a pause between them; "wait" pauses once more; "relaunch" waits for
# the application to quit and starts it again with the same home folder):
#   tools/screenshot.sh build /tmp/shots palettes "alt+w Return alt+w Down Return"
#   tools/screenshot.sh build /tmp/shots reopened "ctrl+q relaunch"
# writes palettes-scale1.png and palettes-scale2.png instead (ORVELLA_SHOT_SCALES="1.5" takes those
# scales instead: palettes-scale1.5.png).
# Needs xvfb, xdotool for keys; tools/xwd2png.py turns the server's screen into PNG files.
# The picture is the X server's own screen memory (Xvfb -fbdir), what a monitor would show: xwd
# -root rebuilds the screen window by window and shows some windows framed by the window manager
# (a dialog over its document, a palette) black although the screen holds their contents.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ORVELLA_BUILD_DIR:-$here/build}}
out=${2:-$PWD}
app="$build/src/orvella"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 1; }
mkdir -p "$out"
[ $# -ge 2 ] && shift 2 || shift $#

shoot() { # name scale [keys]
    home=$(mktemp -d)
    screen=$(mktemp -d)
    # Xvfb takes a free display number and says which (another server may hold any given one).
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$screen" -nolisten tcp 3>"$screen/display" &
    xvfb=$!
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        [ -s "$screen/display" ] && break
        sleep 0.25
    done
    display=:$(head -n 1 "$screen/display")
    sleep 0.5
    # A window manager, when one is installed, gives the windows their frames and places them.
    wm=""
    for w in openbox xfwm4 metacity; do
        if command -v "$w" >/dev/null; then DISPLAY=$display "$w" & wm=$!; break; fi
    done
    # A runtime folder of its own too: an instance of the application running elsewhere for the
    # same user (another shot, a desktop session) would otherwise take the launch over.
    mkdir -m 700 "$home/run"
    start() {
        HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run \
            DISPLAY=$display QT_SCALE_FACTOR=$1 "$app" &
        pid=$!
        sleep "${ORVELLA_SHOT_WAIT:-8}"
    }
    start "$2"
    for key in ${3:-}; do
        case $key in
        wait) sleep 2 ;;
        relaunch) # once the application has quit (ctrl+q before), it starts again in the same home
            for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
            kill "$pid" 2>/dev/null || true
            start "$2" ;;
        *) DISPLAY=$display xdotool key "$key" ;;
        esac
        sleep 0.7
    done
    [ -n "${3:-}" ] && sleep 1
    python3 "$here/tools/xwd2png.py" "$screen/Xvfb_screen0" "$out/$1.png"
    kill "$pid" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$home" "$screen"
    echo "$out/$1"
}

if [ $# -eq 0 ]; then
    shoot first-window-1280x1024 1
    shoot first-window-scale2 2
fi
while [ $# -ge 2 ]; do
    for scale in ${ORVELLA_SHOT_SCALES:-1 2}; do
        shoot "$1-scale$scale" "$scale" "$2"
    done
    shift 2
done

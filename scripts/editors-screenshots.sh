#!/usr/bin/env bash
# Screenshots of the filter's panel in Kdenlive and in Shotcut, real windows on a virtual X server:
#   editors-screenshots.sh [build folder] [docs folder]
# Each editor opens the test project that carries the filter (tests/editors/), its window is made
# 1600x1000, the clip on the timeline is clicked and the panel's tab opened, at the places those
# windows have them in Debian 12's Kdenlive 22.12 and Shotcut 22.12. Nothing of the system's is
# touched: a private home and temporary folder, and Shotcut runs from a prefix of symlinks with our
# filter folder added (tests/editors/editor-session.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
docs=$(realpath "${2:-docs}")
bash scripts/install-deps.sh editors
source tests/editors/editor-session.sh
export FREI0R_PATH=$build/frei0r-1

# Waits for the main window of `class` (the largest visible one: a splash screen comes first),
# then makes it 1600x1000 at the top left.
window() {
    local class=$1 id="" area best
    for _ in $(seq 120); do
        best=0
        for candidate in $(xdotool search --onlyvisible --class "$class" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$candidate")"
            area=$((WIDTH * HEIGHT))
            if [ "$area" -gt "$best" ]; then best=$area id=$candidate; fi
        done
        [ "$best" -gt 600000 ] && break
        sleep 1
    done
    [ "$best" -gt 600000 ] || { echo "no $class window" >&2; exit 1; }
    sleep 8  # the project and the panels load after the window shows
    xdotool windowmove "$id" 0 0
    xdotool windowsize "$id" 1600 1000
    sleep 3
}
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 3
}
grab() {
    ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$1"
}

start_display 1600x1000x24

mkdir -p "$HOME/.local/share/kdenlive/effects"
cp "$build/editors/kdenlive/frei0r_pulsetrail.xml" "$HOME/.local/share/kdenlive/effects/"
start dbus-run-session -- kdenlive tests/editors/kdenlive-project.kdenlive
window kdenlive
click 181 560   # the clip
click 1362 951  # the effect stack's tab
grab "$docs/kdenlive-panel.png"
stop_last
sleep 3

start "$(shotcut_prefix "$build/editors")" tests/editors/shotcut-project.mlt
window shotcut
click 165 850  # the clip
click 103 708  # the Filters tab
grab "$docs/shotcut-panel.png"
stop_last
echo "wrote $docs/kdenlive-panel.png and $docs/shotcut-panel.png"

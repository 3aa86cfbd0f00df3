#!/usr/bin/env bash
# The README's screenshot of OBS Studio with the "Pulsetrail" filter's properties open, made on a
# virtual X server: obs-screenshot.sh [build folder] [output picture]
# The obs program runs with a prepared configuration (scripts/obs-prepare-config.sh): a keyed clip
# through the filter, the module installed for the user. Its filters window is opened through
# obs-websocket (with a random password), and the screen is grabbed with FFmpeg, cut to OBS's main
# window (1080x730; there is no window manager).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath "${2:-docs/obs-filter.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# obs-websocket, for this run only, with a password of its own.
OBS_WEBSOCKET_PASSWORD=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
export OBS_WEBSOCKET_PASSWORD
ffmpeg -nostdin -v error -f lavfi -i "color=c=black@0:s=320x180:r=10:d=2,format=rgba[bg];
color=c=orange:s=40x70:r=10[box];[bg][box]overlay=x='10+t*120':y=60:shortest=1,format=rgba" \
    -frames:v 20 -c:v png "$work/keyed.mov"
bash scripts/obs-prepare-config.sh "$work/config" "$build/obs-plugins/pulsetrail-obs.so" \
    "$build/ZavPulsetrail.so" "$work/keyed.mov" "$work/recordings"

XDG_CONFIG_HOME="$work/config" OBS_USE_EGL=1 QT_QPA_PLATFORM=xcb SHOT="$out" \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        obs --multi --disable-missing-files-check > /dev/null 2>&1 &
        pid=$!
        python3 scripts/obs-open-filters.py Clip
        sleep 8
        ffmpeg -nostdin -v error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" \
            -vf crop=1080:730:0:0 -frames:v 1 "$SHOT"
        kill -INT $pid
        wait $pid'
echo "$out"

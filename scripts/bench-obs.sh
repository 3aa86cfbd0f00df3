#!/usr/bin/env bash
# The OBS filter's cost per frame: the real obs program on Xvfb draws a keyed 1280x720 clip on a
# 1280x720 canvas, once through "Pulsetrail" (debris on) and once unfiltered, for SECONDS each, and
# prints the median and mean of OBS's own profiler for drawing the canvas (render_main_texture)
# and for the whole frame (output_frame): bench-obs.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i "color=c=black@0:s=1280x720:r=30:d=4,format=rgba[bg];
color=c=orange:s=160x280:r=30[box];[bg][box]overlay=x='40+t*240':y=240:shortest=1,format=rgba" \
    -frames:v 120 -c:v png "$work/keyed.mov"
for run in filtered unfiltered; do
    bash scripts/obs-prepare-config.sh "$work/$run" "$build/obs-plugins/pulsetrail-obs.so" \
        "$build/ZavPulsetrail.so" "$work/keyed.mov" "$work/recordings" 1280x720 30 "$run"
    XDG_CONFIG_HOME="$work/$run" OBS_USE_EGL=1 QT_QPA_PLATFORM=xcb SECONDS_RUN="$seconds" \
        xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
            obs --multi --disable-missing-files-check > /dev/null 2>&1 &
            pid=$!
            sleep "$SECONDS_RUN"
            kill -INT $pid
            wait $pid' || true
    echo "$run:"
    grep -hE "render_main_texture:|[^_]output_frame:" "$work/$run"/obs-studio/logs/*.txt |
        sed -E 's/^[0-9:.]+: *[^a-z]*//' | head -n 2
done

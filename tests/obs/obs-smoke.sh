#!/usr/bin/env bash
# The real obs program on a virtual X server with the filter as a user installs it:
#   obs-smoke.sh MODULE PLUGIN
# OBS starts recording a scene that shows a keyed clip through "Pulsetrail", is stopped with
# SIGINT after some seconds, and the recording must exist and show trails: in some frame more of
# the picture is lit than the moving box alone ever covers.
set -euo pipefail
module=$1 plugin=$2
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A box moving right over transparency, looping.
ffmpeg -nostdin -v error -f lavfi -i "color=c=black@0:s=320x180:r=10:d=2,format=rgba[bg];
color=c=orange:s=40x70:r=10[box];[bg][box]overlay=x='10+t*120':y=60:shortest=1,format=rgba" \
    -frames:v 20 -c:v png keyed.mov
bash "$here/../../scripts/obs-prepare-config.sh" "$work/config" "$module" "$plugin" \
    "$work/keyed.mov" "$work/recordings"

# OBS on EGL, as the filter's tests run libobs; stopped as Ctrl-C stops it, and it must end
# within 30 s of that.
XDG_CONFIG_HOME="$work/config" OBS_USE_EGL=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
        obs --multi --startrecording --disable-missing-files-check > obs.out 2>&1 &
        pid=$!
        sleep 15
        kill -INT $pid
        for _ in $(seq 30); do kill -0 $pid 2>/dev/null || exit 0; sleep 1; done
        echo "obs did not stop on SIGINT" >&2
        kill -KILL $pid
        exit 1'
grep -h "pulsetrail" config/obs-studio/logs/*.txt

recording=$(ls recordings/*.mkv 2>/dev/null | head -n 1)
if [ -z "$recording" ]; then
    echo "no recording; obs said:" >&2
    tail -n 30 obs.out >&2
    exit 1
fi
# The box covers 40x70 = 2800 pixels; lit pixels of each frame, the most of any frame.
ffmpeg -nostdin -v error -i "$recording" -f rawvideo -pix_fmt gray - | python3 -c '
import sys
data = sys.stdin.buffer.read()
size = 320 * 180
frames = [data[i:i + size] for i in range(0, len(data) - size + 1, size)]
lit = max(sum(1 for v in frame if v > 40) for frame in frames)
print(f"{len(frames)} frames recorded, at most {lit} lit pixels")
sys.exit(0 if frames and lit > 2800 * 3 // 2 else 1)'

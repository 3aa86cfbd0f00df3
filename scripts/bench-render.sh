#!/usr/bin/env bash
# Times the clip renderer on a 1280x720 clip against ffmpeg's lagfun filter on the same clip in the
# same run. The clip is ffmpeg's moving test picture, SECONDS long at 30 frames per second, in
# H.264; both sides decode it, filter it and encode H.264 with libx264's defaults.
# Usage: bench-render.sh [build folder, default build] [seconds, default 4]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
seconds="${2:-4}"
bash scripts/install-deps.sh
[ -f "$folder/CMakeCache.txt" ] || cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$folder" -j2 --target pulsetrail_render >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1280x720:rate=30" -t "$seconds" \
    -pix_fmt yuv420p -c:v libx264 -crf 18 "$work/clip.mp4"
frames=$((seconds * 30))

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.1f", n / (b - a) }'; }

echo "clip: 1280x720, $frames frames; load average $(cut -d' ' -f1-3 /proc/loadavg)"
begun=$(now)
stats=$("./$folder/pulsetrail_render" --quiet --stats --input "$work/clip.mp4" \
    --out "$work/pulsetrail.mp4" | sed -n 's/^stats: //p')
ended=$(now)
echo "pulsetrail_render: $(rate "$frames" "$begun" "$ended") fps with start-up; $stats"
begun=$(now)
ffmpeg -loglevel error -i "$work/clip.mp4" -vf lagfun -c:v libx264 "$work/lagfun.mp4"
ended=$(now)
echo "ffmpeg -vf lagfun: $(rate "$frames" "$begun" "$ended") fps with start-up"

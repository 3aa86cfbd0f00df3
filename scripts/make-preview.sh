#!/usr/bin/env bash
# Renders the README's preview, docs/preview.gif: 48 frames of the built-in demo scene at 320x180
# through the plugin, with trails that rise and shed sparks. The demo clock makes the file the
# same on every run of the same build. Usage: make-preview.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
bash scripts/install-deps.sh
[ -f "$folder/CMakeCache.txt" ] || cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$folder" -j2 --target pulsetrail_render >/dev/null
"./$folder/pulsetrail_render" --quiet --size 320x180 --frames 48 \
    --param Interval=3 --param Decay=0.94 --param Tint=0.7 --param Hue=0.8 --param Drift_Y=0.6 \
    --param Hits=0.5 --param Material=Sparks --param Debris=0.8 --overwrite --out docs/preview.gif

#!/usr/bin/env bash
# Times whole frames of every benchmark configuration at 640x360, 1280x720, 1920x1080 and
# 3840x2160, and draws milliseconds per frame against the output's pixel count into
# docs/benchmark-frames.svg. The figures are kept in out/benchmark-frames.txt (the report) and
# out/benchmark-frames.dat (the plotted data).
#   bash scripts/plot-benchmark.sh [build folder] [timed frames per configuration and size]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
frames="${2:-3}"
bash scripts/install-deps.sh
bash scripts/install-deps.sh plot
bash scripts/build.sh "$folder" >/dev/null
mkdir -p out
EGL_PLATFORM=surfaceless "./$folder/pulsetrail_bench" --size 640x360 --size 1280x720 \
    --size 1920x1080 --size 3840x2160 --frames "$frames" --warmup 2 \
    --table out/benchmark-frames.dat | tee out/benchmark-frames.txt
gnuplot -e "data='out/benchmark-frames.dat'; output='docs/benchmark-frames.svg'" \
    scripts/benchmark-frames.gp
echo "wrote docs/benchmark-frames.svg"

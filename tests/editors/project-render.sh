#!/usr/bin/env bash
# Renders an editor's project through melt and compares its frames with the renderer's: the
# project has the filter on a 2 s orange clip with Mix keyframed from 0 at the first frame to 1 at
# the last, so frame n must be the input blended with the renderer's full effect by n / 49 (at
# most 2/255 apart).
#   project-render.sh PROJECT RENDERER FREI0R_FOLDER COMPARE_SCRIPT
set -euo pipefail
project=$(realpath "$1") renderer=$(realpath "$2") compare=$(realpath "$4")
export FREI0R_PATH=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
readonly last=49

mkdir edited full expected
melt -quiet "$project" -consumer avformat:edited/%04d.png vcodec=png pix_fmt=rgba an=1 \
    real_time=-1 </dev/null >/dev/null
ffmpeg -loglevel error -f lavfi -i "color=c=0xff8000:s=320x180:r=25:d=2,format=rgba" -c:v png \
    orange.mov
"$renderer" --quiet --input orange.mov --out full/%04d.png --param Mix=1
ffmpeg -loglevel error -i orange.mov -i full/%04d.png -filter_complex \
    "[0]format=rgba[input];[1]format=rgba[full];
     [input][full]blend=all_expr='A*(1-T*25/$last)+B*T*25/$last'" -start_number 1 expected/%04d.png
[ "$(ls edited | wc -l)" = $((last + 1)) ]
python3 "$compare" --limit 2 expected edited

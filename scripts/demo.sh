#!/usr/bin/env bash
# Installs what is missing, builds, and renders the built-in demo scene through the plugin into
# out/demo.mp4, replacing an earlier one. Extra arguments go to the renderer (see --help); a later
# --out wins, e.g. --out out/frames for the PNG frames.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build >/dev/null
mkdir -p out
./build/pulsetrail_render --overwrite --out out/demo.mp4 "$@"

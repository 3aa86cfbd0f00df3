#!/usr/bin/env bash
# Installs what is missing, builds, and renders the built-in demo scene through the plugin into
# PNG frames in out/. Extra arguments go to the renderer (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build >/dev/null
./build/pulsetrail_render "$@"

#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh [folder] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
shift || true
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$folder" -j2

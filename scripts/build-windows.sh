#!/usr/bin/env bash
# Cross-builds the plugin for 64-bit Windows from the same source with Debian's mingw-w64, then
# checks the DLL's exports and imports: build-windows.sh [folder] [extra cmake arguments...]
# Installs the cross-compiler when missing and fetches GLEW's source into the build folder
# (default build-windows/); the DLL is <folder>/ZavPulsetrail.dll.
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build-windows}"
shift || true

bash scripts/install-deps.sh windows
glew_source=$(bash scripts/fetch-glew-source.sh "$folder/glew-source")
cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSETRAIL_GLEW_SOURCE_DIR="$glew_source" "$@"
cmake --build "$folder" -j2
bash scripts/check-windows-dll.sh "$folder/ZavPulsetrail.dll"

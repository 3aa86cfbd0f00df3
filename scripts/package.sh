#!/usr/bin/env bash
# Builds the Debian package into build-package/package/: package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build-package}"
bash scripts/build.sh "$folder" -DPULSETRAIL_BUILD_TESTS=OFF
(cd "$folder" && cpack -G DEB -B package)
ls "$folder"/package/*.deb

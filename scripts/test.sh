#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the include layers, builds with warnings as
# errors, and runs every test: first the normal build, then the same tests in a debug build (its
# assertions on) under the address and undefined-behaviour sanitisers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export EGL_PLATFORM=surfaceless

bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/build.sh build -DPULSETRAIL_WERROR=ON
ctest --test-dir build --output-on-failure -j2

bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPULSETRAIL_SANITIZE=ON \
    -DPULSETRAIL_WERROR=ON
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-sanitize --output-on-failure -j2

#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: first the normal
# build, then the same tests under the address and undefined-behaviour sanitisers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export EGL_PLATFORM=surfaceless

bash scripts/check-format.sh
bash scripts/build.sh build
ctest --test-dir build --output-on-failure

bash scripts/build.sh build-sanitize -DPULSETRAIL_SANITIZE=ON
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-sanitize --output-on-failure

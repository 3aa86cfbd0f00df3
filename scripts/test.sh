#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the include layers, builds with warnings as
# errors, and runs every test: first the normal build, then the video editors' registration of the
# filter, then the same tests in a debug build (its assertions on) under the address and
# undefined-behaviour sanitisers, then the contexts and threads test under the thread sanitiser.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
stage "install dependencies"
bash scripts/install-deps.sh
export EGL_PLATFORM=surfaceless

stage "check format"
bash scripts/check-format.sh
stage "check layers"
bash scripts/check-layers.sh
stage "build"
bash scripts/build.sh build -DPULSETRAIL_WERROR=ON
stage "tests"
ctest --test-dir build --output-on-failure -j2 -LE obs
stage "OBS filter tests"
# The OBS filter in a bare libobs on Xvfb and one run of the real obs program (ctest -L obs):
# about 1 minute on 2 cores. The sanitiser stage runs the libobs ones again (not the obs program).
ctest --test-dir build --output-on-failure -j2 -L obs
stage "package"
# The Debian package from the same build (the frei0r tests above ran the tools on that filter);
# dpkg-shlibdeps must find what each file links.
(cd build && cpack -G DEB -B package >/dev/null)
# The video editors' descriptions come in the package that holds the filter and the plugin, so they
# cannot be installed against another version of either.
bash scripts/check-package-contents.sh build/package/pulsetrail_*_amd64.deb

stage "editors"
# Shotcut and Kdenlive take the filter with our descriptions (each started on a virtual X server,
# nothing of the system's changed); their installs are left out of the other stages.
bash scripts/install-deps.sh editors
bash tests/editors/editors-register.sh build/editors build/frei0r-1

stage "sanitiser build"
bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPULSETRAIL_SANITIZE=ON \
    -DPULSETRAIL_WERROR=ON
stage "sanitiser tests"
# The leak checker does not follow the dynamic TLS blocks it would learn of through
# __tls_get_addr: after the GL driver's libraries are loaded, a stale entry of the main thread's
# table of those blocks made its tracer crash at exit ("Tracer caught signal 11") under ctest.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-sanitize --output-on-failure -j2

stage "thread sanitiser"
# Several contexts and threads under the thread sanitiser: only the plugin, the frei0r filter and
# their threads test programs are built. Reports inside the GL driver stack are suppressed
# (scripts/tsan.supp).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSETRAIL_TSAN=ON \
    -DPULSETRAIL_WERROR=ON
cmake --build build-tsan -j2 --target ZavPulsetrail thread_tests pulsetrail_frei0r frei0r_tests
TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:halt_on_error=1" \
    ctest --test-dir build-tsan -L threads --output-on-failure

stage "fuzz"
# The fuzz targets, built with clang, each run for 60 s from a copy of its kept corpus (the shader
# assembly's also starts from the effect's own body).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPULSETRAIL_FUZZ=ON -DPULSETRAIL_BUILD_TESTS=OFF
cmake --build build-fuzz -j2 --target fuzz_shader_assembly fuzz_dispatcher
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus
cp -r tests/fuzz/corpus/shader_assembly tests/fuzz/corpus/dispatcher build-fuzz/corpus/
cp effect/pulsetrail_body.glsl build-fuzz/corpus/shader_assembly/
for target in shader_assembly dispatcher; do
    (cd build-fuzz && tests/fuzz/fuzz_$target -max_total_time=60 -max_len=4096 corpus/$target)
done

stage "windows build"
# The Windows DLL, cross-built with mingw-w64, with its exports and imports checked.
bash scripts/build-windows.sh build-windows -DPULSETRAIL_WERROR=ON

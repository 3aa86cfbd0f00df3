#!/usr/bin/env bash
# Installs the Debian packages the build, the headless host and the tests need.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libglew-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
    libpng-dev libgtest-dev glslang-tools clang-format
    libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev
    libcli11-dev nlohmann-json3-dev
    libopencv-video-dev  # the background matte (with its core and imgproc modules)
    # The person matte: OpenCV's DNN module runs the model, which the build converts to ONNX with
    # Debian's python modules; its tests use the pictures of people in OpenCV's sample data.
    libopencv-dnn-dev python3-flatbuffers python3-onnx python3-numpy opencv-doc
    ffmpeg  # the program: the renderer tests' clips and the clip benchmark's comparison
    # The frei0r filter: its API header, the tools whose tests load it, and dpkg-shlibdeps for the
    # Debian package's dependencies (scripts/package.sh).
    frei0r-plugins-dev melt gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad python3 dpkg-dev
    qtdeclarative5-dev-tools  # qmllint, which checks the Shotcut filter's QML
    clang libclang-rt-14-dev  # the fuzz targets: clang with libFuzzer and its sanitiser runtimes
    # The OBS Studio filter: libobs to build against, OBS's own plugins and program for its tests,
    # and the virtual X server they run on.
    libobs-dev obs-plugins obs-studio libx11-dev xvfb xauth
)
# `install-deps.sh windows`: the Windows cross-build's packages instead (dpkg-dev unpacks sources);
# `install-deps.sh wine`: what runs that build's frames on Linux (Wine on a virtual X server);
# `install-deps.sh plot`: gnuplot, which draws the benchmark's plot (scripts/plot-benchmark.sh);
# `install-deps.sh editors`: the video editors whose registration of the filter's descriptions is
# checked, each started on a virtual X server (Kdenlive in a session bus of its own).
case "${1:-}" in
    windows) packages=(cmake make dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64) ;;
    wine) packages=(wine64 xvfb xauth) ;;
    plot) packages=(gnuplot-nox) ;;
    editors) packages=(kdenlive shotcut xvfb xauth dbus xdotool) ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the headless host and the tests need.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libglew-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
    libpng-dev libgtest-dev glslang-tools clang-format
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libcli11-dev nlohmann-json3-dev
)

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

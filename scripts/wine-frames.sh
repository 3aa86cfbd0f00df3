#!/usr/bin/env bash
# Renders the demo scene with the Windows build of the plugin and of the frame writer under Wine, on
# a virtual X server (Mesa's llvmpipe through WGL), renders the same frames with the Linux build,
# and compares them (at most 2/255 apart): wine-frames.sh [frames] [WxH]
# A check to run by hand; CI does not depend on Wine. Uses build-windows/ and build/ (or the
# folders in WINDOWS_BUILD and LINUX_BUILD); frames go to <folder>/frames.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-30}"
size="${2:-320x180}"
windows_build="$PWD/${WINDOWS_BUILD:-build-windows}"
linux_build="$PWD/${LINUX_BUILD:-build}"

bash scripts/install-deps.sh wine
bash scripts/build-windows.sh "$windows_build" -DPULSETRAIL_FRAMES_HOST=ON
cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" -j2 --target ZavPulsetrail pulsetrail_frames

rm -rf "$windows_build/frames" "$linux_build/frames"
WINEPREFIX="$windows_build/wineprefix" WINEDEBUG=-all \
    xvfb-run -a -s "-screen 0 640x480x24" \
    wine "$windows_build/pulsetrail_frames.exe" "$windows_build/ZavPulsetrail.dll" \
    "$windows_build/frames" "$frames" "$size"
EGL_PLATFORM=surfaceless "$linux_build/pulsetrail_frames" "$linux_build/ZavPulsetrail.so" \
    "$linux_build/frames" "$frames" "$size"
python3 scripts/compare-frames.py "$linux_build/frames" "$windows_build/frames"

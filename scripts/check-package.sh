#!/usr/bin/env bash
# Checks the Debian package on a fresh Debian system, by hand (as root; not part of CI): makes a
# minimal system of this machine's Debian release with debootstrap from the Debian mirror in a
# folder of its own, installs the package there with apt (which brings its dependencies) together
# with FFmpeg and Python, and inside it renders a keyed clip with pulsetrail_render, passes the same
# clip through FFmpeg's frei0r filter (found in /usr/lib/frei0r-1 with nothing set) and compares
# the two. This machine gets only debootstrap; the folder is removed at the end.
#   check-package.sh [package.deb] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:-build-package/package/pulsetrail_1.0_amd64.deb}")
root=${2:-/tmp/pulsetrail-fresh-debian}
[ ! -e "$root" ] || { echo "$root exists already" >&2; exit 1; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap
. /etc/os-release
debootstrap --variant=minbase "$VERSION_CODENAME" "$root" http://deb.debian.org/debian
mount -t proc proc "$root/proc"
trap 'umount "$root/proc" && rm -rf "$root"' EXIT
cp "$deb" scripts/compare-frames.py "$root/tmp/"
chroot "$root" apt-get update
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "/tmp/$(basename "$deb")" ffmpeg python3
chroot "$root" sh -ex -c '
    cd /tmp && mkdir expected filtered
    pulsetrail_render --quiet --size 160x90 --frames 24 --param Mix=0 --param Inertia=0 \
        --out keyed.mov
    pulsetrail_render --quiet --input keyed.mov --out expected/%04d.png \
        --param Debris=1 --param Material=Sparks
    d="0.10344827586206896|0.8888888888888888|0.4|0.6|0|0.5|0.5|0.5|1|0|1|0.6|0.9292929292929293|0"
    ffmpeg -loglevel error -i keyed.mov -vf "frei0r=pulsetrail:$d|1|1|1|0.8181818181818182" \
        filtered/%04d.png
    python3 compare-frames.py --limit 2 expected filtered'
echo "the package installs and works on a fresh Debian $VERSION_CODENAME"

#!/usr/bin/env bash
# Fetches and unpacks the distribution's GLEW source package into a folder (a build folder's, never
# the tree) and prints the path of the unpacked source: fetch-glew-source.sh folder
# Adds the Debian archive's deb-src entries, in a file of their own, when apt has none.
set -euo pipefail
folder="$1"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

unpacked() { find "$folder" -maxdepth 3 -path '*/glew-*/src/glew.c' -print -quit 2>/dev/null; }

if [ -z "$(unpacked)" ]; then
    lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    if ! grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                $sudo tee /etc/apt/sources.list.d/pulsetrail-deb-src.sources >/dev/null
        elif grep -qsE '^deb[[:space:]]' /etc/apt/sources.list; then
            sed -n 's/^deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list |
                $sudo tee /etc/apt/sources.list.d/pulsetrail-deb-src.list >/dev/null
        else
            echo "fetch-glew-source: no Debian archive in apt's sources to add deb-src for" >&2
            exit 1
        fi
        $sudo apt-get update >&2
    fi
    mkdir -p "$folder"
    # A stale package index may not know the source package yet: refresh it once and retry.
    if ! (cd "$folder" && apt-get source --only-source glew >&2); then
        $sudo apt-get update >&2
        (cd "$folder" && apt-get source --only-source glew >&2)
    fi
fi

source_file=$(unpacked)
if [ -z "$source_file" ]; then
    echo "fetch-glew-source: no glew-*/src/glew.c in $folder after apt-get source" >&2
    exit 1
fi
dirname "$(dirname "$(realpath "$source_file")")"

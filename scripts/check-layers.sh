#!/usr/bin/env bash
# Checks that includes run only downwards through the layers of the library:
#   platform < sdk < framework < debris < pipeline < fxbase < effect < host < runner
# A file may include its own layer and any below it; tests may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

layer_of() {
    case "$1" in
        platform/*) echo 0 ;;
        sdk/*) echo 1 ;;
        framework/* | shaders/*) echo 2 ;;
        debris/*) echo 3 ;;
        pipeline/*) echo 4 ;;
        fxbase/*) echo 5 ;;
        effect/*) echo 6 ;;
        host/*) echo 7 ;;
        runner/*) echo 8 ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    own=$(layer_of "$file")
    [ -n "$own" ] || continue
    while IFS= read -r included; do
        # Generated GLSL headers sit beside the texts of the including layer.
        [[ "$included" == glsl/* ]] && continue
        theirs=$(layer_of "$included")
        [ -n "$theirs" ] || continue
        if [ "$theirs" -gt "$own" ]; then
            echo "$file includes $included, which sits in a higher layer" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
exit $status

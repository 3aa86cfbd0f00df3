#!/usr/bin/env bash
# Starts the video editors on a virtual X server and checks from their logs that they take the
# filter with our descriptions, without touching the system's files (a private home and temporary
# folder; for Shotcut, whose filter folders sit beside its program, a copy of the program in a
# prefix of symlinks to its own files with our folder added):
#   editors-register.sh EDITOR_FILES FREI0R_FOLDER
# - Shotcut logs `added filter "Pulsetrail"`.
# - Kdenlive, opening a project with the filter, parses our effect file (`XML parsing of
#   "frei0r.pulsetrail" . found N parameters`) and finds the plugin; without the plugin it says
#   `plugin not available: "frei0r.pulsetrail"`.
set -euo pipefail
files=$(realpath "$1") filters=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/editor-session.sh"
readonly wait_seconds=120

# Waits until a log holds a line matching a pattern.
await() {
    local log=$1 pattern=$2 began=$SECONDS
    while ! grep -aq "$pattern" "$log" 2>/dev/null; do
        if [ $((SECONDS - began)) -ge $wait_seconds ]; then
            echo "no line matching '$pattern' in $log after $wait_seconds s:" >&2
            tail -20 "$log" >&2
            return 1
        fi
        sleep 1
    done
    echo "  $(grep -ao "$pattern" "$log" | head -1) (after $((SECONDS - began)) s)"
}

start_display 1280x1024x24

echo "Shotcut:"
start env FREI0R_PATH="$filters" "$(shotcut_prefix "$files")" >"$work/shotcut.log" 2>&1
await "$work/shotcut.log" 'added filter "Pulsetrail"'
stop_last

echo "Kdenlive:"
mkdir -p "$HOME/.local/share/kdenlive/effects"
cp "$files/kdenlive/frei0r_pulsetrail.xml" "$HOME/.local/share/kdenlive/effects/"
readonly missing='plugin not available: "frei0r.pulsetrail"'
kdenlive() {
    local frei0r=$1 log=$2 pattern=$3
    start env FREI0R_PATH="$frei0r" QT_LOGGING_RULES="kdenlive.*=true" dbus-run-session -- \
        kdenlive "$here/kdenlive-project.kdenlive" >"$log" 2>&1
    await "$log" "$pattern"
    stop_last
    rm -f "$TMPDIR/kdenlivelock"
}
kdenlive "$filters" "$work/kdenlive.log" 'XML parsing of *"frei0r.pulsetrail" *\. found [0-9]* parameters'
if grep -aq "$missing" "$work/kdenlive.log"; then
    echo "Kdenlive does not find the plugin" >&2
    exit 1
fi
kdenlive "$work/no-filters" "$work/kdenlive-without-plugin.log" "$missing"

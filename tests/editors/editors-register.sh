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
work=$(mktemp -d)
groups=()
cleanup() {
    for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
readonly wait_seconds=120
# Kdenlive keeps its start lock in the temporary folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp QT_QPA_PLATFORM=xcb
unset EGL_PLATFORM
mkdir -m 700 -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"

# Starts a command in a process group of its own, so that it ends with all it started.
start() {
    setsid "$@" &
    groups+=($!)
}

stop_last() {
    kill -- "-${groups[-1]}"
    unset 'groups[-1]'
}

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

start Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

shotcut_prefix() {
    local prefix=$work/shotcut system=/usr/share/shotcut entry
    mkdir -p "$prefix/bin" "$prefix/share/shotcut/qml/filters"
    cp /usr/bin/shotcut "$prefix/bin/"
    for entry in "$system"/*; do
        [ "$(basename "$entry")" = qml ] || ln -s "$entry" "$prefix/share/shotcut/"
    done
    for entry in "$system"/qml/*; do
        [ "$(basename "$entry")" = filters ] || ln -s "$entry" "$prefix/share/shotcut/qml/"
    done
    ln -s "$system"/qml/filters/* "$prefix/share/shotcut/qml/filters/"
    cp -r "$files/shotcut/pulsetrail" "$prefix/share/shotcut/qml/filters/"
    echo "$prefix/bin/shotcut"
}

echo "Shotcut:"
start env FREI0R_PATH="$filters" "$(shotcut_prefix)" >"$work/shotcut.log" 2>&1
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

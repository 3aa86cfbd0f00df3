# Sourced by the scripts that start the video editors (the registration check, the screenshots):
# a private home and temporary folder, a virtual X server, programs in process groups of their own
# that end with the script, and Shotcut's prefix of symlinks with our filter folder added, so that
# nothing of the system's is touched.
work=$(mktemp -d)
groups=()
editor_session_end() {
    for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
    rm -rf "$work"
}
trap editor_session_end EXIT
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

# Starts Xvfb at `size` (WxHxD) and points DISPLAY at it.
start_display() {
    start Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1" 3>"$work/display" 2>/dev/null
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
}

# Prints the path of a Shotcut program whose filter folder is the system's plus ours from the
# editor files folder `$1` (Shotcut reads filters from beside its program only).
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
    cp -r "$1/shotcut/pulsetrail" "$prefix/share/shotcut/qml/filters/"
    echo "$prefix/bin/shotcut"
}

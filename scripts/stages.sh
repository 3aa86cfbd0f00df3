# Sourced by a CI script: `stage NAME` marks where the next stage starts. Each stage's line is
# printed when it starts, and its duration when the next one starts or the script ends, with a
# closing table of every stage, so a slow or failing stage shows in the log at a glance.
stage_names=()
stage_seconds=()
stage_current=""
stage_started=0

stage_finish() {
    [ -n "$stage_current" ] || return 0
    local elapsed=$((SECONDS - stage_started))
    stage_names+=("$stage_current")
    stage_seconds+=("$elapsed")
    printf '==> %s: %d s\n' "$stage_current" "$elapsed"
    stage_current=""
}

stage() {
    stage_finish
    stage_current="$1"
    stage_started=$SECONDS
    printf '==> %s\n' "$stage_current"
}

stage_summary() {
    local status=$?
    stage_finish
    printf '\n%-24s %8s\n' "stage" "seconds"
    local i
    for i in "${!stage_names[@]}"; do
        printf '%-24s %8d\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    done
    printf '%-24s %8d\n' "total" "$SECONDS"
    [ "$status" -eq 0 ] || printf 'failed in the last stage above (exit status %d)\n' "$status"
    return "$status"
}

trap stage_summary EXIT

#!/usr/bin/env bash
# Runs a sanitiser build's tests. LeakSanitizer's stop-the-world tracer now and then crashes while
# the process exits with the GL driver's threads around ("Tracer caught signal 11", then "LeakSanitizer
# has encountered a fatal error"): that is the tool failing, not a leak nor a failed test. When every
# failure of a run has that signature, the failed tests run once more and must pass; any other
# failure fails at once.
set -uo pipefail
build_dir="$1"
log="$build_dir/ctest-sanitized.log"
ctest --test-dir "$build_dir" --output-on-failure -j2 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] && exit 0

failed=$(grep -c -E '^[[:space:]]*[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*Failed|\*\*\*Exception|Subprocess aborted|Timeout)' "$log")
tracer_crashes=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log")
if [ "$failed" -eq 0 ] || [ "$tracer_crashes" -lt "$failed" ]; then
    exit 1
fi
echo "All $failed failed test(s) ended in the leak checker's tracer crash; running them once more."
ctest --test-dir "$build_dir" --output-on-failure --rerun-failed

#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, one per core at a time, each from its seed
# corpus plus what earlier runs found. Fails when a target finds a crash; the input that
# caused it is left in BUILD/fuzz-crashes.
# Usage: fuzz/run.sh BUILD SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/fuzz-corpus" "$build/fuzz-crashes" "$build/fuzz-logs"

run_one() {
    local fuzzer=$1 name
    name=$(basename "$fuzzer" _fuzzer)
    mkdir -p "$build/fuzz-corpus/$name"
    if "$fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-crashes/$name-" \
        "$build/fuzz-corpus/$name" "$seeds/$name" >"$build/fuzz-logs/$name.log" 2>&1; then
        echo "$name: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/fuzz-logs/$name.log")"
    else
        echo "$name: FAILED, see $build/fuzz-logs/$name.log"
        return 1
    fi
}
export -f run_one
export build seconds seeds
ls "$build"/fuzz/*_fuzzer | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'

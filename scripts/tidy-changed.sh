#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) on the C++ sources changed since BASE, which defaults
# to the commit named in .ci/tidy-base: the last one CI passed. A changed header brings in the
# source of the same name. Only sources the build compiles are checked, with its flags.
# Usage: scripts/tidy-changed.sh BUILD [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?build folder with compile_commands.json}" && pwd)
base=${2:-$(cat .ci/tidy-base)}

sources=()
while IFS= read -r file; do
    source=${file%.*}.cpp
    if [[ -f $source ]] && grep -qF "\"file\": \"$PWD/$source\"" "$build/compile_commands.json"; then
        sources+=("$source")
    fi
done < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | sort -u)

if [[ ${#sources[@]} -eq 0 ]]; then
    echo "clang-tidy: no changed sources since $base"
    exit 0
fi
echo "clang-tidy: ${#sources[@]} changed sources since $base"
# GCC's warning flags in the compile commands are unknown to clang; they are not findings.
# Neither are the counts of warnings it suppressed in system headers.
printf '%s\n' "${sources[@]}" | sort -u |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
        2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)

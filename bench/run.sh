#!/usr/bin/env bash
# Compares Tidewell's engines with the usual command-line tools on a generated tree, warm
# cache, and prints time ratios (below 1 means Tidewell is faster).
#   bench/run.sh BUILD_DIR      (make bench runs it with the release build)
# TIDEWELL_BENCH_TREE names the tree folder (default bench/out/tree; generated when missing),
# TIDEWELL_BENCH_RUNS the number of timed runs (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-release}
cli="$build/bin/tidewell-cli"
tree=${TIDEWELL_BENCH_TREE:-bench/out/tree}
runs=${TIDEWELL_BENCH_RUNS:-10}
out=bench/out
mkdir -p "$out"

if [[ ! -d "$tree" ]]; then
    echo "== Generating the benchmark tree in $tree"
    "$build/bin/tidewell-bench-tree" "$tree"
fi
entries=$(find "$tree" | wc -l)
echo "== Tree: $tree ($entries entries)"

# Mean time of a command from hyperfine's JSON export.
mean_of() {
    grep -o '"mean": *[0-9.e-]*' "$1" | head -n "$2" | tail -n 1 | sed 's/.*: *//'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

echo "== Tree size: tidewell-cli size against du and find"
ours=$("$cli" size --json "$tree" | grep -o '"bytes":[0-9]*' | cut -d: -f2)
find_sum=$(find "$tree" ! -type d -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
du_sum=$(du -s --apparent-size -B1 "$tree" | cut -f1)
echo "bytes: tidewell $ours, find sum $find_sum, du $du_sum (du also counts folders)"
if [[ "$ours" != "$find_sum" ]]; then
    echo "MISMATCH: tidewell-cli size differs from the find sum" >&2
    exit 1
fi
hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$out/size.json" \
    -n tidewell "$cli size '$tree'" \
    -n du "du -s --apparent-size -B1 '$tree'" \
    -n find "find '$tree' ! -type d -printf '%s\n' | awk '{ s += \$1 } END { print s }'"
t_ours=$(mean_of "$out/size.json" 1)
t_du=$(mean_of "$out/size.json" 2)
t_find=$(mean_of "$out/size.json" 3)
echo "RATIO size: tidewell/du $(ratio "$t_ours" "$t_du"), tidewell/find $(ratio "$t_ours" "$t_find")"

echo "== Junk scan: tidewell-cli junk scan against du on the same cache folder"
junk_home="$PWD/$out/junk-home"
if [[ ! -d "$junk_home/.cache" ]]; then
    "$build/bin/tidewell-bench-tree" "$junk_home/.cache" --files 60000 --seed 7
fi
mkdir -p "$out/junk-sysroot" "$out/junk-tmp"
junk_env=(env HOME="$junk_home" XDG_CACHE_HOME="$junk_home/.cache"
    XDG_DATA_HOME="$junk_home/.local/share" XDG_STATE_HOME="$junk_home/.local/state"
    XDG_CONFIG_HOME="$junk_home/.config" TMPDIR="$PWD/$out/junk-tmp"
    TIDEWELL_SYSROOT="$PWD/$out/junk-sysroot")
hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$out/junk.json" \
    -n tidewell "${junk_env[*]} $cli junk scan --json" \
    -n du "du -s --apparent-size -B1 '$junk_home/.cache'"
echo "RATIO junk scan: tidewell/du $(ratio "$(mean_of "$out/junk.json" 1)" "$(mean_of "$out/junk.json" 2)")"

echo "== CRC-64 throughput"
"$build/bin/tidewell-bench-crc"

echo "== Duplicates: tidewell-cli duplicates against jdupes and fdupes"
dup_runs=${TIDEWELL_BENCH_DUP_RUNS:-5}
# The same set of duplicate files from all three (bundles are compared whole by Tidewell and
# file by file by the others, so their contents are left out of the comparison).
"$cli" duplicates --json "$tree" | grep -o '"path":"[^"]*"' | sed 's/^"path":"//; s/"$//' |
    grep -v '\.app\(/\|$\)' | sort > "$out/dups-tidewell.txt"
jdupes -r -q "$tree" | grep -v '^$' | grep -v '\.app/' | sort > "$out/dups-jdupes.txt"
fdupes -r -q -n "$tree" | grep -v '^$' | grep -v '\.app/' | sort > "$out/dups-fdupes.txt"
for peer in jdupes fdupes; do
    if ! cmp -s "$out/dups-tidewell.txt" "$out/dups-$peer.txt"; then
        echo "MISMATCH: tidewell and $peer found different duplicate files" >&2
        exit 1
    fi
done
echo "same $(wc -l < "$out/dups-tidewell.txt") duplicate files found by all three"
hyperfine --style basic --warmup 1 --runs "$dup_runs" --export-json "$out/dups.json" \
    -n tidewell "$cli duplicates '$tree'" \
    -n jdupes "jdupes -r -q '$tree'" \
    -n fdupes "fdupes -r -q -n '$tree'"
t_ours=$(mean_of "$out/dups.json" 1)
echo "RATIO duplicates: tidewell/jdupes $(ratio "$t_ours" "$(mean_of "$out/dups.json" 2)")," \
    "tidewell/fdupes $(ratio "$t_ours" "$(mean_of "$out/dups.json" 3)")"

echo "== Shredding: srm against shred on a 1 GiB file (same passes, then unlink)"
srm_tool="$build/libexec/tidewell/srm"
shred_runs=${TIDEWELL_BENCH_SHRED_RUNS:-3}
victim="$PWD/$out/shred-victim.bin"
# A freshly written file each run, flushed before the clock starts.
prepare="head -c 1G /dev/zero > '$victim' && sync"
for pair in "fsvrz 1" "fEvrz 3"; do
    read -r letters passes <<< "$pair"
    hyperfine --style basic --runs "$shred_runs" --prepare "$prepare" \
        --export-json "$out/shred-$passes.json" \
        -n "srm -$letters" "$srm_tool -$letters '$victim'" \
        -n "shred -n $passes -z -u" "shred -n $passes -z -u '$victim'"
    echo "RATIO shred $passes pass(es) + zeros: srm/shred" \
        "$(ratio "$(mean_of "$out/shred-$passes.json" 1)" "$(mean_of "$out/shred-$passes.json" 2)")"
done

echo "== Shredding through the engine: tidewell-cli shred against shred on a 256 MiB file"
# One random pass and zeros, then unlink, as the File Shredder's default does. Pairs run one
# after the other on a freshly written file each; the median of the pairs' ratios is printed.
shred_pairs=${TIDEWELL_BENCH_SHRED_PAIRS:-5}
seconds_of() {
    local started
    head -c 256M /dev/urandom > "$victim" && sync
    started=$(date +%s.%N)
    "$@" > /dev/null
    awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.4f", b - a }'
}
pair_ratios=()
for ((pair = 0; pair < shred_pairs; pair++)); do
    t_ours=$(seconds_of "$cli" shred --passes 1 --yes "$victim")
    t_shred=$(seconds_of shred -n 1 -z -u "$victim")
    echo "pair $pair: tidewell-cli ${t_ours}s, shred ${t_shred}s"
    pair_ratios+=("$(ratio "$t_ours" "$t_shred")")
done
echo "RATIO shred 256 MiB, 1 pass + zeros, through the engine: tidewell-cli/shred (median of" \
    "$shred_pairs pairs) $(printf '%s\n' "${pair_ratios[@]}" | sort -n |
        awk '{ r[NR] = $1 } END { print (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }')"

echo "== Large-file scan: tidewell-cli large against ncdu and gdu, time and peak memory"
# The scan keeps the whole tree in memory, as gdu does; ncdu walks the same tree.
large_bytes=$("$cli" large --json --top 1 "$tree" | grep -o '^{"path":"[^"]*","bytes":[0-9]*' |
    grep -o '[0-9]*$')
if [[ "$large_bytes" != "$ours" ]]; then
    echo "MISMATCH: tidewell-cli large totals $large_bytes, tidewell-cli size $ours" >&2
    exit 1
fi
hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$out/large.json" \
    -n tidewell "$cli large '$tree'" \
    -n ncdu "ncdu -0 -x -o /dev/null '$tree'" \
    -n gdu "gdu -n -p '$tree'"
# Peak resident memory in KiB, the highest of three runs.
peak_kib() {
    local peak=0 now
    for _ in 1 2 3; do
        now=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
        ((now > peak)) && peak=$now
    done
    echo "$peak"
}
m_ours=$(peak_kib "$cli" large "$tree")
m_ncdu=$(peak_kib ncdu -0 -x -o /dev/null "$tree")
m_gdu=$(peak_kib gdu -n -p "$tree")
echo "peak memory (KiB): tidewell $m_ours, ncdu $m_ncdu, gdu $m_gdu"
echo "RATIO large time: tidewell/ncdu" \
    "$(ratio "$(mean_of "$out/large.json" 1)" "$(mean_of "$out/large.json" 2)")," \
    "tidewell/gdu $(ratio "$(mean_of "$out/large.json" 1)" "$(mean_of "$out/large.json" 3)")"
echo "RATIO large memory: tidewell/gdu $(ratio "$m_ours" "$m_gdu"), tidewell/ncdu $(ratio "$m_ours" "$m_ncdu")"

echo "== Dashboard refresh: CPU, memory and battery probes against top -bn1, CPU time"
status_ms=$("$build/bin/tidewell-bench-status" 1000 | awk '{ print $2 }')
# top's CPU time for one batch screen: ten runs timed together (the clock ticks in 10 ms).
top_ms=$(/usr/bin/time -f '%U %S' sh -c 'for i in 1 2 3 4 5 6 7 8 9 10; do top -bn1; done' \
    2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.4f", ($1 + $2) * 100 }')
echo "CPU per refresh (ms): tidewell $status_ms, top -bn1 $top_ms"
if awk -v t="$status_ms" 'BEGIN { exit !(t >= 5) }'; then
    echo "SLOW: one dashboard refresh costs $status_ms ms of CPU (budget 5 ms)" >&2
    exit 1
fi
# Far below 1: four decimals, where the shared ratio's two would print 0.00.
echo "RATIO status refresh CPU: tidewell/top" \
    "$(awk -v a="$status_ms" -v b="$top_ms" 'BEGIN { printf "%.4f", a / b }')"

echo "== Memory Manager refresh with 500 processes: CPU time against ps aux"
"$build/bin/tidewell-bench-memory" --processes 500

#!/usr/bin/env bash
# Downloads the simulator's whole black box (five days of records, about
# 460 KB) through tk4816-cli several times, over the simulator's pty, and
# reports the rate two ways: the download's own, from the request to the
# file complete, as the tool reports it; and the whole command's, with the
# process start, the connection and the disconnection.
#
#   bench/blackbox_download.sh [BUILD_DIR] [RUNS]     (defaults: build, 10)
set -euo pipefail

build=${1:-build}
runs=${2:-10}
. "$(dirname "${BASH_SOURCE[0]}")/simulator.sh"
tk_start_simulator "$build"

now_ns() { date +%s%N; }

: >"$work/rates"
for run in $(seq "$runs"); do
    rm -f "$work/all.bx"
    start=$(now_ns)
    "$cli" blackbox -p "$port" -o "$work/all.bx" 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    end=$(now_ns)
    # The tool's closing line: "tk4816-cli: N bytes in S s (R MB/s)".
    read -r bytes rate < <(sed -n 's/^tk4816-cli: \([0-9]*\) bytes in .* (\([0-9.]*\) MB\/s)$/\1 \2/p' "$work/err")
    size=$(stat -c %s "$work/all.bx")
    [ "$size" = "$bytes" ] || { echo "run $run: the file holds $size bytes, not $bytes" >&2; exit 1; }
    awk -v run="$run" -v b="$bytes" -v d="$rate" -v ns="$((end - start))" -v rates="$work/rates" 'BEGIN {
        c = b / (ns / 1e9) / 1e6
        printf "run %2d: %d bytes, download %6.2f MB/s, command %.4f s = %6.2f MB/s\n", run, b, d, ns / 1e9, c
        printf "%.4f %.4f\n", d, c >>rates
    }'
done

# Medians and best of the runs.
sort -n -k1,1 "$work/rates" | awk '{ d[NR] = $1 } END {
    printf "download: median %.2f MB/s, best %.2f MB/s\n", d[int((NR + 1) / 2)], d[NR] }'
sort -n -k2,2 "$work/rates" | awk '{ c[NR] = $2 } END {
    printf "command:  median %.2f MB/s, best %.2f MB/s\n", c[int((NR + 1) / 2)], c[NR] }'
echo "line limit: 0.74 MB/s (7 372 800 baud, 8N1)"

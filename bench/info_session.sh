#!/usr/bin/env bash
# Times whole `tk4816-cli info` sessions against the simulator: the process
# start, the port's opening, the identity request and its answer, the
# disconnection. A simulator that noticed its client late would add its delay
# to every session (and to every integration test).
#
#   bench/info_session.sh [BUILD_DIR] [RUNS]     (defaults: build, 50)
set -euo pipefail

build=${1:-build}
runs=${2:-50}
. "$(dirname "${BASH_SOURCE[0]}")/simulator.sh"
tk_start_simulator "$build"

now_ns() { date +%s%N; }

# The process alone, for comparison: the same program with nothing to do.
: >"$work/bare"
for run in $(seq "$runs"); do
    start=$(now_ns)
    "$cli" --version >/dev/null
    echo $(($(now_ns) - start)) >>"$work/bare"
done

: >"$work/times"
for run in $(seq "$runs"); do
    start=$(now_ns)
    "$cli" info -p "$port" >"$work/out" 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    end=$(now_ns)
    grep -q . "$work/out" || { echo "run $run: no identity printed" >&2; exit 1; }
    echo $((end - start)) >>"$work/times"
done

report() {
    sort -n "$2" | awk -v what="$1" '{ t[NR] = $1 } END {
        printf "%s: median %.1f ms, best %.1f ms, worst %.1f ms\n", what, t[int((NR + 1) / 2)] / 1e6, t[1] / 1e6, t[NR] / 1e6 }'
}
report "info session     " "$work/times"
report "process, no work " "$work/bare"

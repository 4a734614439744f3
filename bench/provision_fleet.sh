#!/usr/bin/env bash
# Times `tk4816-cli provision` over one simulated terminal and over a fleet
# of them, in alternating rounds, then measures the tool's peak resident
# memory over a larger fleet:
#
#   bench/provision_fleet.sh [BUILD_DIR] [ROUNDS] [FLEET] [RSS_FLEET]
#                            (defaults: build, 7, 16, 32)
#
# Every round writes each terminal the same template (the two templates take
# turns between rounds, so each write changes the block) and is judged by
# what the simulated terminals hold in their state folders, not only by the
# tool's word. Prints each round, the medians, spreads and their ratio, and
# the peak RSS. Exits 1 when a run fails or a terminal does not hold its
# block; the times and the memory are figures, never a verdict.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build}
rounds=${2:-7}
fleet=${3:-16}
rss_fleet=${4:-32}

sim=$build/sim/tk4816-sim
cli=$build/cli/tk4816-cli
for program in "$sim" "$cli"; do
    [ -x "$program" ] || { echo "not built: $program" >&2; exit 2; }
done
# GNU time reports the peak resident set of the process it runs.
if [ ! -x /usr/bin/time ]; then
    source "$here/../scripts/setup"
    tk_need_packages time
fi

work=$(mktemp -d)
sim_pids=()
cleanup() {
    local pid
    for pid in "${sim_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# The backups, the settings and the registry stay in the work folder.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

# start_fleet NAME COUNT: a simulator playing COUNT terminals; sets the
# arrays ports and states and the variable fleet_pid.
start_fleet() {
    local name=$1 count=$2 out=$work/$1.out
    "$sim" --count "$count" --ignore-stdin --state "$work/$name-state" >"$out" \
        2>"$work/$name.err" </dev/null &
    fleet_pid=$!
    sim_pids+=("$fleet_pid")
    local waited
    for ((waited = 0; waited < 200; waited++)); do
        [ "$(grep -c '^STATE ' "$out" || true)" -ge "$count" ] && break
        kill -0 "$fleet_pid" 2>/dev/null || break
        sleep 0.05
    done
    mapfile -t ports < <(sed -n 's/^PORT //p' "$out")
    mapfile -t states < <(sed -n 's/^STATE //p' "$out")
    if [ "${#states[@]}" -ne "$count" ]; then
        echo "the simulator of $count terminals did not start:" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
}

stop_fleet() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# run_provision TEMPLATE OUT_PREFIX [TIME...]: provisions every port in
# `ports`, checks the exit code, the tool's verdicts and the blocks held;
# prints the nanoseconds the command took.
run_provision() {
    local template=$1 prefix=$2
    shift 2
    local args=() port state
    for port in "${ports[@]}"; do
        args+=(-p "$port")
    done
    local start end status=0
    start=$(date +%s%N)
    "$@" "$cli" provision --template "$template" "${args[@]}" \
        --registry "$work/registry.sqlite" >"$prefix.out" 2>"$prefix.err" || status=$?
    end=$(date +%s%N)
    if [ "$status" -ne 0 ]; then
        echo "provision on ${#ports[@]} port(s) exited $status:" >&2
        cat "$prefix.err" "$prefix.out" >&2
        exit 1
    fi
    local verified
    verified=$(grep -c -P '^\S+\t\d{15}\tverified$' "$prefix.out" || true)
    if [ "$verified" -ne "${#ports[@]}" ]; then
        echo "provision verified $verified of ${#ports[@]} terminal(s):" >&2
        cat "$prefix.out" >&2
        exit 1
    fi
    for state in "${states[@]}"; do
        cmp -s "$state/config.bin" "$template" || {
            echo "the terminal of $state does not hold $template" >&2
            exit 1
        }
    done
    echo $((end - start))
}

# Two templates that differ in one field, so that every round changes the
# block each terminal holds.
"$cli" new -o "$work/a.cfg" >/dev/null
"$cli" new -o "$work/b.cfg" CourseEdit=20 >/dev/null
cmp -s "$work/a.cfg" "$work/b.cfg" && { echo "the two templates are the same" >&2; exit 1; }

start_fleet one 1
one_ports=("${ports[@]}") one_states=("${states[@]}") one_pid=$fleet_pid
start_fleet many "$fleet"
many_ports=("${ports[@]}") many_states=("${states[@]}") many_pid=$fleet_pid

: >"$work/one.times"
: >"$work/many.times"
: >"$work/ratios"
for ((round = 1; round <= rounds; round++)); do
    template=$work/a.cfg
    ((round % 2 == 0)) && template=$work/b.cfg
    # Which size goes first alternates too, so neither always follows the other.
    order=(one many)
    ((round % 2 == 0)) && order=(many one)
    for size in "${order[@]}"; do
        if [ "$size" = one ]; then
            ports=("${one_ports[@]}") states=("${one_states[@]}")
            one_ns=$(run_provision "$template" "$work/one-$round")
        else
            ports=("${many_ports[@]}") states=("${many_states[@]}")
            many_ns=$(run_provision "$template" "$work/many-$round")
        fi
    done
    echo "$one_ns" >>"$work/one.times"
    echo "$many_ns" >>"$work/many.times"
    awk -v a="$one_ns" -v b="$many_ns" 'BEGIN { print b / a }' >>"$work/ratios"
    awk -v r="$round" -v a="$one_ns" -v b="$many_ns" -v n="$fleet" 'BEGIN {
        printf "round %2d: 1 terminal %.3f s, %d terminals %.3f s, ratio %.2f\n", r, a / 1e9, n, b / 1e9, b / a }'
done
stop_fleet "$one_pid"
stop_fleet "$many_pid"

# median, best and worst of a file of numbers, scaled.
summary() {
    sort -g "$1" | awk -v scale="$2" -v unit="$3" '{ t[NR] = $1 / scale } END {
        m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "median %.3f%s (best %.3f%s, worst %.3f%s)", m, unit, t[1], unit, t[NR], unit }'
}
median() {
    sort -g "$1" | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

echo "1 terminal:   $(summary "$work/one.times" 1e9 " s")"
echo "$fleet terminals: $(summary "$work/many.times" 1e9 " s")"
echo "ratio of the medians: $(awk -v a="$(median "$work/one.times")" \
    -v b="$(median "$work/many.times")" 'BEGIN { printf "%.2f", b / a }') (goal: at most 1.5)"
echo "ratio within a round: $(summary "$work/ratios" 1 "")"

start_fleet rss "$rss_fleet"
rss_pid=$fleet_pid
rss_ns=$(run_provision "$work/a.cfg" "$work/rss" /usr/bin/time -f %M -o "$work/rss.kb")
stop_fleet "$rss_pid"
awk -v kb="$(tail -n 1 "$work/rss.kb")" -v n="$rss_fleet" -v ns="$rss_ns" 'BEGIN {
    printf "%d terminals: peak RSS %.1f MB (goal: under 150 MB), %.3f s\n", n, kb / 1024, ns / 1e9 }'

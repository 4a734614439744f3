#!/usr/bin/env bash
# Cycles of read, edit and checked write against the simulator over a line
# that loses and changes bytes in both directions, judged against what the
# simulated terminal really holds (its state folder), never against what the
# tool says:
#
#   bench/soak_write.sh [BUILD_DIR] [CYCLES] [DROP] [CORRUPT] [RETRIES] [SEED]
#
# DROP and CORRUPT are probabilities per byte (0.0002 is 0.02 %). Prints one
# line per cycle and the counts at the end; exits 1 on any false success,
# false failure, spoiled terminal or wrong read.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build}
cycles=${2:-100}
drop=${3:-0.0002}
corrupt=${4:-0.00005}
retries=${5:-10}
seed=${6:-4816}
source "$here/simulator.sh"

state=$(mktemp -d)
tk_start_simulator "$build" --state "$state" --seed "$seed" \
    --drop "$drop" --corrupt "$corrupt" --drop-in "$drop" --corrupt-in "$corrupt"
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work" "$state"' EXIT
export XDG_DATA_HOME=$work/data # the backups stay in the work folder

verified=0 unverified=0 failed=0 false_success=0 false_failure=0 spoiled=0
reads_ok=0 reads_failed=0 wrong_reads=0
for ((i = 1; i <= cycles; i++)); do
    held_before=$work/held-before.cfg
    cp "$state/config.bin" "$held_before"
    if "$cli" read -p "$port" -o "$work/current.cfg" --retries "$retries" 2>"$work/read.err"; then
        if cmp -s "$work/current.cfg" "$held_before"; then
            reads_ok=$((reads_ok + 1))
        else
            wrong_reads=$((wrong_reads + 1))
            echo "cycle $i: WRONG READ" >&2
        fi
    else
        reads_failed=$((reads_failed + 1))
        cp "$held_before" "$work/current.cfg"
    fi
    "$cli" set "$work/current.cfg" -o "$work/next.cfg" "OdometrEdit=$((1000 + i))" \
        "CourseEdit=$((10 + i % 40))" 2>/dev/null
    start=$(date +%s)
    status=0
    "$cli" write -p "$port" "$work/next.cfg" --retries "$retries" 2>"$work/write.err" || status=$?
    took=$(($(date +%s) - start))
    attempts=$(grep -c 'повторная запись' "$work/write.err" || true)
    if cmp -s "$state/config.bin" "$work/next.cfg"; then
        held=new
    elif cmp -s "$state/config.bin" "$held_before"; then
        held=old
    else
        held=other
    fi
    if [ "$held" = other ]; then
        spoiled=$((spoiled + 1))
        verdict=SPOILED
    elif [ "$status" -eq 0 ]; then
        if [ "$held" = new ]; then
            verified=$((verified + 1))
            verdict=verified
        else
            false_success=$((false_success + 1))
            verdict="FALSE SUCCESS"
        fi
    elif grep -q -e 'could not be read back' -e 'did not answer again' "$work/write.err"; then
        # The tool says it could not tell: honest whichever block is held.
        unverified=$((unverified + 1))
        verdict="written, not verified ($held)"
    elif [ "$held" = new ]; then
        false_failure=$((false_failure + 1))
        verdict="FALSE FAILURE"
    else
        failed=$((failed + 1))
        verdict="failed (old kept)"
    fi
    echo "cycle $i: $verdict, ${took} s, $attempts rewrites"
done

cat <<EOF
writes: $verified verified, $unverified written-not-verified, $failed failed (old kept), $false_success false success, $false_failure false failure, $spoiled spoiled
reads: $reads_ok ok, $reads_failed failed, $wrong_reads wrong
EOF
[ $((false_success + false_failure + spoiled + wrong_reads)) -eq 0 ]

#!/usr/bin/env bash
# Sends a 512 KB firmware image (a 524280-byte file with a terminal tag,
# 525 blocks) to the simulator through tk4816-cli several times, and reports
# the time of the blocks as the tool reports it, from the first block to the
# last acknowledgement, beside the line's limit. The simulator installs at
# once (--install-seconds 0); the tool's 15 s before it looks for the
# terminal again are not counted.
#
#   bench/firmware_upload.sh [BUILD_DIR] [RUNS] [BAUD]   (defaults: build, 5, 0)
#
# BAUD paces the simulator's line both ways (--throttle-baud); 0 leaves the
# pty unpaced.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
baud=${3:-0}
. "$(dirname "${BASH_SOURCE[0]}")/simulator.sh"
tk_start_simulator "$build" --install-seconds 0 --throttle-baud "$baud"

: >"$work/times"
for run in $(seq "$runs"); do
    # A new version each run, so that each update shows a change.
    python3 - "$work/fw.bin" "$run" <<'PY'
import sys
data = bytearray((i * 31 + 7) & 0xFF for i in range(524280))
data[60:84] = ("d:4816 swv:02.%02d" % int(sys.argv[2])).encode().ljust(24, b"\0")
open(sys.argv[1], "wb").write(data)
PY
    "$cli" firmware -p "$port" terminal "$work/fw.bin" --yes >"$work/out" 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    # "tk4816-cli: 525 blocks sent: N bytes in S s (R MB/s)"
    read -r blocks seconds < <(sed -n 's/^tk4816-cli: \([0-9]*\) blocks sent: [0-9]* bytes in \([0-9.]*\) s .*/\1 \2/p' "$work/err")
    [ "$blocks" = 525 ] || { echo "run $run: $blocks blocks, not 525" >&2; exit 1; }
    printf "run %2d: 525 blocks in %s s, %.2f ms a block\n" "$run" "$seconds" "$(awk -v s="$seconds" 'BEGIN { print s * 1000 / 525 }')"
    echo "$seconds" >>"$work/times"
done

sort -n "$work/times" | awk '{ t[NR] = $1 } END {
    printf "blocks: median %.3f s, best %.3f s\n", t[int((NR + 1) / 2)], t[1] }'
echo "line limit: 0.72 s (525 framed blocks at 7 372 800 baud, 8N1)"

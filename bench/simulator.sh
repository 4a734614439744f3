# Sourced by the benchmark scripts: checks the programs are built, makes a
# work folder, and starts the simulator with the given options on a pty that
# `port` names. Everything ends with the script.
#
#   tk_start_simulator BUILD_DIR [SIMULATOR OPTIONS...]

tk_start_simulator() {
    local build=$1
    shift
    sim=$build/sim/tk4816-sim
    cli=$build/cli/tk4816-cli
    local program
    for program in "$sim" "$cli"; do
        [ -x "$program" ] || { echo "not built: $program" >&2; exit 2; }
    done
    work=$(mktemp -d)
    # The simulator serves while its stdin (this coprocess pipe) stays open.
    coproc SIM { exec "$sim" "$@" 2>"$work/sim.err"; }
    sim_pid=$SIM_PID
    trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    local word
    read -r word port <&"${SIM[0]}"
    [ "$word" = PORT ] || { echo "the simulator did not start" >&2; exit 1; }
}

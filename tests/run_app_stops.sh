#!/usr/bin/env bash
# tools/run-app.sh (what ./run hands over to once it has built) stops the sandbox and the app
# together, and leaves no process behind: on SIGINT, SIGTERM and SIGHUP sent to it alone, when the
# app quits, and when the sandbox stops.
#   run_app_stops.sh <source folder> <build folder> <scratch folder>
set -uo pipefail
source_dir=$1
export NESTWICK_BUILD_DIR=$2
scratch=$3
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
# Job control: each run-app.sh in a process group of its own that does not ignore SIGINT, as a
# shell in a terminal starts it (a plain background job would ignore SIGINT).
set -m
rm -rf "$scratch"
mkdir -p "$scratch"

source "$(dirname "${BASH_SOURCE[0]}")/shell_checks.sh"
started=() # every process this test saw, killed at the end in case a case failed
trap 'kill -KILL "${started[@]}" 2>/dev/null' EXIT

# The pid of the child of $1 whose command name is $2 (cut to 15 characters by the kernel).
child_named() {
    pgrep -P "$1" -x "${2:0:15}" | head -n1
}


# Starts run-app.sh for case $1 (further arguments go to the app) and waits until the sandbox and
# the app run; sets runner, sandbox and app.
start() {
    local name=$1
    shift
    NESTWICK_SANDBOX_DIR=$scratch/$name "$source_dir/tools/run-app.sh" "$@" >"$scratch/$name.log" 2>&1 &
    runner=$!
    started+=("$runner")
    both_running() {
        sandbox=$(child_named "$runner" nestwick-sandbox)
        app=$(child_named "$runner" nestwick)
        [ -n "$sandbox" ] && [ -n "$app" ]
    }
    if ! eventually both_running; then
        fail "$name: the sandbox and the app did not both start"
        cat "$scratch/$name.log"
        return 1
    fi
    started+=("$sandbox" "$app")
}

# Waits for run-app.sh of case $1 to end with status $2, then checks that the sandbox and the app
# are gone.
expect_end() {
    local name=$1 expected=$2 status before=$failures
    # bash collects its child as soon as it ends, so `kill -0` fails from then on.
    runner_ended() { ! kill -0 "$runner" 2>/dev/null; }
    if ! eventually runner_ended; then
        fail "$name: run-app.sh did not end"
        return
    fi
    wait "$runner"
    status=$?
    [ "$status" -eq "$expected" ] || fail "$name: run-app.sh ended with $status, not $expected"
    local pid
    for pid in "$sandbox" "$app"; do
        if kill -0 "$pid" 2>/dev/null; then
            fail "$name: $(cat /proc/"$pid"/comm 2>/dev/null) ($pid) is left behind"
        fi
    done
    [ "$failures" -ne "$before" ] || echo "ok: $name"
}

for signal in INT TERM HUP; do
    if start "$signal"; then
        kill -s "$signal" "$runner"
        expect_end "$signal" $((128 + $(kill -l "$signal")))
    fi
done

if start quit --quit-after 2; then
    expect_end quit 0
fi

if start sandbox-stops; then
    kill -TERM "$sandbox"
    expect_end sandbox-stops 1
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi

#!/usr/bin/env bash
# Starts the sandbox (the operator's simulated servers on 127.0.0.1) and the app pointed at it, from
# an existing build; ./run installs and builds first, then hands over to this script. Arguments go
# to the app.
#
# The two stop together, and no process is left behind: when the app quits, when the sandbox stops,
# and when this script gets SIGINT (Ctrl-C), SIGTERM or SIGHUP. Both run as background jobs so
# that a signal is handled at once (bash runs a trap only between commands, and `wait` is the one
# that a signal interrupts). A background job of a script ignores SIGINT, so each is asked to stop
# with SIGTERM, and killed if it has not stopped within a few seconds.
#
# NESTWICK_BUILD_DIR: the build folder (default build); NESTWICK_SANDBOX_DIR: where the endpoint
# file and the app's data go (default <build folder>/sandbox).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${NESTWICK_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
sandbox_dir=${NESTWICK_SANDBOX_DIR:-$build_dir/sandbox}
stop_grace_seconds=5

# The sandbox and the app, once started.
jobs_started=()

stop_jobs() {
    [ ${#jobs_started[@]} -gt 0 ] || return 0
    kill -TERM "${jobs_started[@]}" 2>/dev/null || true
    # bash collects a child as soon as it ends, so `kill -0` fails from then on.
    local pid left=()
    for _ in $(seq $((stop_grace_seconds * 10))); do
        left=()
        for pid in "${jobs_started[@]}"; do
            ! kill -0 "$pid" 2>/dev/null || left+=("$pid")
        done
        [ ${#left[@]} -gt 0 ] || break
        sleep 0.1
    done
    if [ ${#left[@]} -gt 0 ]; then
        echo "run: ${left[*]} did not stop within ${stop_grace_seconds} s; killing" >&2
        kill -KILL "${left[@]}" 2>/dev/null || true
    fi
    wait "${jobs_started[@]}" 2>/dev/null || true
    jobs_started=()
}

# Stops both, then ends this script by the same signal, so that whoever started it sees how it ended.
on_signal() {
    trap '' INT TERM HUP
    stop_jobs
    trap - EXIT "$1"
    kill -s "$1" $$
}
trap stop_jobs EXIT
for signal in INT TERM HUP; do
    trap "on_signal $signal" "$signal"
done

mkdir -p "$sandbox_dir/home"
# Qt keeps runtime files in XDG_RUNTIME_DIR and warns at every start when it is not set, as for
# root on a server or in a container: the app and the sandbox get a private one then.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$sandbox_dir/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi
endpoints=$sandbox_dir/endpoints.json
rm -f "$endpoints"

# NESTWICK_DEMO_USER=<phone or user name> leaves that demo account logged in in the app's data, as
# an older version left it (password NESTWICK_DEMO_PASSWORD, default 123456): the app then logs it
# in again silently at launch.
seed=()
if [ -n "${NESTWICK_DEMO_USER:-}" ]; then
    seed=(--seed-user "$NESTWICK_DEMO_USER" --password "${NESTWICK_DEMO_PASSWORD:-123456}"
          --app-home "$sandbox_dir/home")
fi
# NESTWICK_DOOR_MODULE=<door id> puts the phone in reach of a door module serving that door (the
# demo estate's doors are 9001-9004, 9011, 9012 and 9021); without it no module answers.
door=()
if [ -n "${NESTWICK_DOOR_MODULE:-}" ]; then
    door=(--door-module "$NESTWICK_DOOR_MODULE")
fi
# NESTWICK_GATEWAY_PAIRING=notice|never: the demo gateways report an accepted pairing with "NTC"
# instead of "CRE", or not at all (the pairing pages then time out).
pairing=(--pairing-report "${NESTWICK_GATEWAY_PAIRING:-created}")
# NESTWICK_PAY_RESULT=fail|cancel|silent|lost: the sandbox's payment service fails or cancels the
# payments it accepts instead of paying them, never answers, or pays and then drops the answer; the
# app reaches it through NESTWICK_PAYMENT.
payment_file=$sandbox_dir/payment
rm -f "$payment_file"
payment=(--payment-address "$payment_file" --pay-result "${NESTWICK_PAY_RESULT:-paid}")
# The app's push client listens to the sandbox's push service (NESTWICK_PUSH); tools/push.sh KIND
# sends a push message through it.
push_file=$sandbox_dir/push
rm -f "$push_file"
push=(--push-address "$push_file")
# NESTWICK_SILENT=gateway,door: the demo gateways answer no discovery and no command (the app's
# pages time out), or the door module (NESTWICK_DOOR_MODULE) is in reach but never answers.
silent=(--silent "${NESTWICK_SILENT:-}")
# NESTWICK_ROOM_LISTS=ROOM:DELAY[:PARTS],...: the demo gateways answer those rooms' lists late or
# in pieces ("4:3" answers room 4 after 3 s, past the choosers' 2 s wait; "3:0:4" in four pieces).
rooms=(--room-list-delivery "${NESTWICK_ROOM_LISTS:-}")
# NESTWICK_SLOW=SECONDS: the operator's servers answer every request that many seconds late (a
# fraction allowed), having done what it asks: the app's busy indicators stay up to be cancelled.
slow=(--slow "${NESTWICK_SLOW:-0}")
# NESTWICK_SCAN_PORT_TAKEN=1: the sandbox holds the app's gateway scan port (the settings page's
# scan), as another program on the phone would; the scan then goes out from a port the system picks.
scan_port=()
if [ -n "${NESTWICK_SCAN_PORT_TAKEN:-}" ]; then
    scan_port=(--take-scan-port)
fi
"$build_dir/sim/nestwick-sandbox" --endpoints "$endpoints" "${seed[@]}" "${door[@]}" "${pairing[@]}" \
    "${payment[@]}" "${push[@]}" "${silent[@]}" "${rooms[@]}" "${scan_port[@]}" "${slow[@]}" &
sandbox_pid=$!
jobs_started+=("$sandbox_pid")

for _ in $(seq 100); do
    [ -s "$endpoints" ] && break
    kill -0 "$sandbox_pid" 2>/dev/null || { echo "run: the sandbox did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$endpoints" ] || { echo "run: the sandbox did not write $endpoints" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; the app runs offscreen (pass --screenshot FILE.png to see it)"
    export QT_QPA_PLATFORM=offscreen
fi
echo "run: sandbox on 127.0.0.1 (endpoints in $endpoints), app data in $sandbox_dir/home"
# The payment apps hand their payments to the sandbox's payment service (written before the
# endpoint file).
[ -s "$payment_file" ] || { echo "run: the sandbox did not write $payment_file" >&2; exit 1; }
NESTWICK_PAYMENT=$(cat "$payment_file")
export NESTWICK_PAYMENT
[ -s "$push_file" ] || { echo "run: the sandbox did not write $push_file" >&2; exit 1; }
NESTWICK_PUSH=$(cat "$push_file")
export NESTWICK_PUSH
# The sandbox's phone is on the estate Wi-Fi.
export NESTWICK_NETWORK=${NESTWICK_NETWORK:-wifi,nestwick-sandbox,02:00:00:00:00:01}
# Its photo library holds our sample pictures; NESTWICK_CAMERA=1 gives it a camera.
export NESTWICK_PHOTOS=${NESTWICK_PHOTOS:-$PWD/sim/samples}
# The app keeps the terminal's input (a background job would read from /dev/null).
NESTWICK_ENDPOINTS=$endpoints NESTWICK_HOME=$sandbox_dir/home "$build_dir/src/nestwick" "$@" <&0 &
app_pid=$!
jobs_started+=("$app_pid")

ended=
status=0
wait -n -p ended "${jobs_started[@]}" || status=$?
if [ "$ended" = "$sandbox_pid" ]; then
    echo "run: the sandbox stopped (status $status); stopping the app" >&2
    status=1
fi
exit "$status"

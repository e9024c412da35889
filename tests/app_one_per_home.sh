#!/usr/bin/env bash
# One app per data root, with real processes: a second start on a root that a running app holds
# says so, hands over to that app (which comes to the front) and ends with 3, having written
# nothing there; a lock left by an app that was killed does not stop the next start, which then
# holds the root in its turn.
#   app_one_per_home.sh <nestwick program> <scratch folder>
set -uo pipefail
app=$1
scratch=$2
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$scratch"
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
home=$scratch/home
export NESTWICK_HOME=$home
# Every server role on a loopback port that nothing serves: what the app sends stays on the
# machine and fails at once.
endpoints="{"
for role in base advert cloud mqtt mallApi mallRest image web; do
    endpoints+="\"$role\": {\"host\": \"127.0.0.1\", \"port\": 9}, "
done
endpoints+="\"discoveryBroadcastAddress\": \"127.0.0.1\"}"
echo "$endpoints" >"$scratch/endpoints.json"
export NESTWICK_ENDPOINTS=$scratch/endpoints.json

source "$(dirname "${BASH_SOURCE[0]}")/shell_checks.sh"
started=() # every app this test started, killed at the end in case a case failed
trap 'kill -KILL "${started[@]}" 2>/dev/null' EXIT

# The process the root's lock file names.
lock_holder() {
    head -n1 "$home/app.lock" 2>/dev/null
}
holds_lock() {
    [ "$(lock_holder)" = "$1" ]
}
# Every file and folder under the root with its size and time of change.
snapshot() {
    find "$home" -printf '%p %s %T@\n' | sort
}
# Whether log $1 holds the text $2.
says() {
    grep -qF -- "$2" "$scratch/$1.log"
}

# Starts the app in the background as case $1 (further arguments go to the app); sets pid.
start_app() {
    local name=$1
    shift
    "$app" "$@" >"$scratch/$name.log" 2>&1 &
    pid=$!
    started+=("$pid")
}

# Runs a second start as case $1 while the app $2 holds the root, and checks what it does.
second_start() {
    local name=$1 holder=$2 status before=$failures
    local shot_before shot_after
    shot_before=$(snapshot)
    timeout 60 "$app" >"$scratch/$name.log" 2>&1
    status=$?
    shot_after=$(snapshot)
    [ "$status" -eq 3 ] || fail "$name: ended with $status, not 3"
    says "$name" "is in use by another nestwick (process $holder); it was brought to the front" ||
        fail "$name: did not say that the root is in use and that the other app came forward"
    # Its one line, and nothing of a launch.
    [ "$(wc -l <"$scratch/$name.log")" -eq 1 ] || fail "$name: launched all the same: $(cat "$scratch/$name.log")"
    [ "$shot_before" = "$shot_after" ] || fail "$name: the root changed:
$(diff <(echo "$shot_before") <(echo "$shot_after"))"
    kill -0 "$holder" 2>/dev/null || fail "$name: the app holding the root ($holder) has gone"
    [ "$failures" -ne "$before" ] || echo "ok: $name"
}

# The app of case $1 has come forward.
came_forward() {
    says "$1" "a second start handed over; coming to the front"
}

# --- a second start while the first runs ---------------------------------------------------------
# A page opened once the launch image has gone: the launch's writes are done, so that whatever
# changes in the root from then on is the second start's.
scene=MainStoryboard/PVHelpIndexViewController
start_app first --open "$scene" --quit-after 120
first=$pid
eventually holds_lock "$first" || fail "first: did not take the lock"
eventually says first "opened $scene" || fail "first: the launch did not end"
second_start second "$first"
eventually came_forward first || fail "first: did not hear the second start"

# --- a lock left by a killed app -------------------------------------------------------------------
kill -KILL "$first"
wait "$first" 2>/dev/null
[ "$(lock_holder)" = "$first" ] || fail "killed: the lock file does not name the killed app"
start_app after-kill --open "$scene" --quit-after 120
next=$pid
if eventually holds_lock "$next"; then
    echo "ok: after-kill takes the stale lock"
else
    fail "after-kill: did not take the lock that the killed app left"
    cat "$scratch/after-kill.log"
fi
eventually says after-kill "opened $scene" || fail "after-kill: the launch did not end"
# It holds the root as the first did.
second_start second-after-kill "$next"
eventually came_forward after-kill || fail "after-kill: did not hear the second start"

# --- the lock is given back when the app ends ------------------------------------------------------
kill -TERM "$next"
wait "$next" 2>/dev/null
timeout 60 "$app" --quit-after 0.5 >"$scratch/last.log" 2>&1
status=$?
if [ "$status" -eq 0 ] && ! says last "is in use"; then
    echo "ok: last starts once the holder ended"
else
    fail "last: ended with $status: $(cat "$scratch/last.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi

#!/usr/bin/env bash
# The app's start against a bare Qt window: builds both, then runs them in turn (bare, app, bare,
# app, ...) offscreen, RUNS times each (default 10, at least 10), each started by /usr/bin/time -v
# and quitting once its window has drawn its first frame (the app as a new user: a fresh data root
# each run, its servers on a loopback port nothing serves). Prints the medians of wall time, CPU
# time (user + system) and peak memory (maximum resident set) of each, their ratios, and the
# machine's load average before and after. A run that has not drawn its first frame within
# 60 seconds is stopped, and so is the benchmark: it would time the wait, not the start.
#
#   bench/startup.sh [RUNS]
#
# NESTWICK_BUILD_DIR names the build folder (default ./build); NESTWICK_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-10}
[ "$runs" -ge 10 ] 2>/dev/null || { echo "startup: RUNS must be a number of at least 10" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "startup: /usr/bin/time is missing (Debian's package time)" >&2; exit 1; }
build_dir=${NESTWICK_BUILD_DIR:-build}
limit=60

./tools/build.sh nestwick nestwick-bench-bare-window >/dev/null
app=$build_dir/src/nestwick
bare=$build_dir/bench/nestwick-bench-bare-window

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every server role on a loopback port that nothing serves: what the app sends stays on the
# machine and fails at once.
{
    printf '{'
    for role in base advert cloud mqtt mallApi mallRest image web; do
        printf '"%s": {"host": "127.0.0.1", "port": 9}, ' "$role"
    done
    printf '"discoveryBroadcastAddress": "127.0.0.1", "listenAddress": "127.0.0.1"}\n'
} >"$work/endpoints.json"

export QT_QPA_PLATFORM=offscreen
export NESTWICK_ENDPOINTS=$work/endpoints.json
export NESTWICK_NETWORK=wifi

# One run: wall seconds, CPU seconds and peak kilobytes, appended to $work/<name>.
measure() {
    local name=$1
    shift
    local rc=0
    /usr/bin/time -v -o "$work/time" timeout "$limit" "$@" >/dev/null 2>"$work/stderr" || rc=$?
    if [ "$rc" = 124 ]; then
        echo "startup: $name drew no first frame within $limit s: stopped by the time-out" >&2
        exit 1
    fi
    if [ "$rc" != 0 ]; then
        echo "startup: $name failed:" >&2
        cat "$work/stderr" "$work/time" >&2
        exit 1
    fi
    awk -v out="$work/$name" '
        /Elapsed \(wall clock\)/ {
            n = split($NF, part, ":"); wall = 0
            for (i = 1; i <= n; i++) wall = wall * 60 + part[i]
        }
        /User time \(seconds\)/ { cpu += $NF }
        /System time \(seconds\)/ { cpu += $NF }
        /Maximum resident set size/ { peak = $NF }
        END { printf "%s %s %s\n", wall, cpu, peak >> out }' "$work/time"
}

echo "startup: $runs runs each, alternating; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
    measure bare "$bare"
    rm -rf "$work/home"
    NESTWICK_HOME=$work/home measure app "$app" --quit-after-first-frame
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { # column of file
    awk -v c="$1" '{ print $c }' "$2" | sort -g | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%-22s %12s %12s %8s\n' "median of $runs runs" "bare window" "nestwick" "ratio"
for column in 1 2 3; do
    case $column in
    1) label="wall time (s)" ;;
    2) label="CPU time (s)" ;;
    3) label="peak memory (MiB)" ;;
    esac
    b=$(median "$column" "$work/bare")
    a=$(median "$column" "$work/app")
    if [ "$column" = 3 ]; then
        b=$(awk -v k="$b" 'BEGIN { print k / 1024 }')
        a=$(awk -v k="$a" 'BEGIN { print k / 1024 }')
    fi
    awk -v l="$label" -v b="$b" -v a="$a" \
        'BEGIN { printf "%-22s %12.2f %12.2f %7.2f×\n", l, b, a, (b > 0 ? a / b : 0) }'
done
echo "startup: load average after: $load_after"

#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ with libFuzzer (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer), built into ./build-fuzz.
#   tools/fuzz.sh [TARGET|all] [SECONDS]
# TARGET is a target's name (property_list, reply, ...; `all` or none: every target), SECONDS the
# time each target runs (default 60). NW_FUZZ_PARALLEL=N runs N targets at a time (default 1).
# Each target's corpus grows in build-fuzz/corpus/<target>, starting from the seeds the program
# writes itself (build-fuzz/seeds/<target>) and its committed corpus (fuzz/corpus/<target>); a
# finding is kept in build-fuzz/findings/<target>/ and makes the run fail.
# `build/fuzz/fuzz_<target> FILE` replays a finding in the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
parallel=${NW_FUZZ_PARALLEL:-1}

./tools/setup.sh --fuzz
./tools/build.sh --fuzz fuzz >/dev/null
out=${NESTWICK_FUZZ_BUILD_DIR:-build-fuzz}

targets=()
for program in "$out"/fuzz/fuzz_*; do
    name=${program##*/fuzz_}
    if [ "$target" = all ] || [ "$target" = "$name" ]; then targets+=("$name"); fi
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no target named $target" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
# A smaller quarantine and shorter allocation stacks than the defaults: the readers allocate a
# lot per input (Qt's containers), and this keeps many more inputs per second.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:quarantine_size_mb=64:malloc_context_size=10}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}

# fuzz_one NAME: one target for the given time; its log in build-fuzz/logs/NAME.log.
fuzz_one() {
    local name=$1 program="$out/fuzz/fuzz_$1"
    local corpus="$out/corpus/$name" seeds="$out/seeds/$name" findings="$out/findings/$name"
    local log="$out/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$out/logs"
    rm -rf "$seeds"
    NW_FUZZ_WRITE_SEEDS="$seeds" "$program"
    local status=0
    # The committed corpus of the target (inputs drawn from the demo data) is read, never written.
    local committed=()
    [ -d "fuzz/corpus/$name" ] && committed=("fuzz/corpus/$name")
    "$program" "$corpus" "$seeds" "${committed[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    local runs rate cov
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
    if [ $status -eq 0 ]; then
        echo "fuzz: $name: ${runs:-?} inputs in ${seconds}s (${rate:-?} exec/s), $cov, no finding"
    else
        echo "fuzz: $name: FINDING after ${runs:-?} inputs (exit $status), see $log and $findings/"
    fi
    return $status
}

failed=0
running=0
pids=()
for name in "${targets[@]}"; do
    fuzz_one "$name" &
    pids+=($!)
    running=$((running + 1))
    if [ $running -ge "$parallel" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ $running -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed

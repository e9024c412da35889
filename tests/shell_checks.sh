# What the shell tests share, sourced by each: fail() tells a failure and counts it in `failures`;
# eventually() polls a command every 0.1 s for up to `timeout` seconds (default 30), true once it
# succeeds.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

eventually() {
    for _ in $(seq $((${timeout:-30} * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

#!/usr/bin/env bash
# Configures and builds nestwick into ./build (or $NESTWICK_BUILD_DIR) with Ninja and ccache.
#   --sanitize  the sanitizer build in ./build-sanitize (AddressSanitizer and UndefinedBehavior-
#               Sanitizer, see cmake/Checks.cmake), for `./test --sanitize`
#   --fuzz      the libFuzzer build with clang in ./build-fuzz, for tools/fuzz.sh
# Further arguments name the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

check=()
case "${1:-}" in
--sanitize)
    shift
    build_dir=${NESTWICK_SANITIZE_BUILD_DIR:-build-sanitize}
    check=(-DNESTWICK_SANITIZE=ON)
    ;;
--fuzz)
    shift
    build_dir=${NESTWICK_FUZZ_BUILD_DIR:-build-fuzz}
    check=(-DNESTWICK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)
    ;;
*)
    build_dir=${NESTWICK_BUILD_DIR:-build}
    ;;
esac
# The compiler cache lives outside the clone so that fresh clones (CI) reuse it; paths are taken
# relative to the clone so that two clones in different folders share hits.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/nestwick-ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# A check's build is configured once with its own options; the step below then finds it made.
if [ ${#check[@]} -gt 0 ] && [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja "${check[@]}" >/dev/null
fi
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE= >/dev/null
fi
# AUTOMOC keeps a timestamp per target and misses a source that a re-glob added, so a new class
# with Q_OBJECT would not get its moc file; dropping the stamps makes it look again (it rewrites
# only what changed, so nothing recompiles for it).
find "$build_dir" -path '*_autogen/timestamp' -delete
cmake --build "$build_dir" ${1:+--target "$@"} -- -j"$(nproc)"

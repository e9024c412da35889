#!/usr/bin/env bash
# Configures (when the build folder is new or was configured otherwise) and builds nestwick into
# ./build (or $NESTWICK_BUILD_DIR) with Ninja and ccache.
#   --sanitize  the sanitizer build in ./build-sanitize (AddressSanitizer and UndefinedBehavior-
#               Sanitizer, see cmake/Checks.cmake), for `./test --sanitize`
#   --fuzz      the libFuzzer build with clang in ./build-fuzz, for tools/fuzz.sh
# Further arguments name the targets to build (default: all). NESTWICK_JOBS sets the parallel jobs
# (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

# The normal build is optimised with debug information and warnings as errors: GCC's flow warnings
# (uninitialised or dangling values, out-of-bounds accesses) only fire when it optimises, and a
# warning must not land. The checks' builds choose their own optimisation (cmake/Checks.cmake) and
# leave the warning gate to the normal build. `first` holds settings given at the first
# configuration only (the compiler cannot change in a configured folder).
first=()
case "${1:-}" in
--sanitize)
    shift
    build_dir=${NESTWICK_SANITIZE_BUILD_DIR:-build-sanitize}
    settings=(CMAKE_BUILD_TYPE= CMAKE_COMPILE_WARNING_AS_ERROR=OFF NESTWICK_SANITIZE=ON)
    ;;
--fuzz)
    shift
    build_dir=${NESTWICK_FUZZ_BUILD_DIR:-build-fuzz}
    settings=(CMAKE_BUILD_TYPE= CMAKE_COMPILE_WARNING_AS_ERROR=OFF NESTWICK_FUZZ=ON)
    first=(CMAKE_CXX_COMPILER=clang++)
    ;;
*)
    build_dir=${NESTWICK_BUILD_DIR:-build}
    settings=(CMAKE_BUILD_TYPE=RelWithDebInfo CMAKE_COMPILE_WARNING_AS_ERROR=ON)
    ;;
esac
# The compiler cache lives outside the clone so that fresh clones (CI) reuse it; paths are taken
# relative to the clone so that two clones in different folders share hits.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/nestwick-ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

configured=false
if [ -f "$build_dir/build.ninja" ]; then
    configured=true
    for setting in "${settings[@]}"; do
        grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$build_dir/CMakeCache.txt" || configured=false
    done
else
    settings+=("${first[@]}")
fi
if ! $configured; then
    cmake -S . -B "$build_dir" -G Ninja "${settings[@]/#/-D}" >/dev/null
fi
# AUTOMOC keeps a timestamp per target and misses a source that a re-glob added, so a new class
# with Q_OBJECT would not get its moc file; dropping the stamps makes it look again (it rewrites
# only what changed, so nothing recompiles for it).
find "$build_dir" -path '*_autogen/timestamp' -delete
cmake --build "$build_dir" ${1:+--target "$@"} -- -j"${NESTWICK_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Configures (when the build folder is new or was configured otherwise) and builds nestwick into
# ./build (or $NESTWICK_BUILD_DIR) with Ninja and ccache.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${NESTWICK_BUILD_DIR:-build}
# The compiler cache lives outside the clone so that fresh clones (CI) reuse it; paths are taken
# relative to the clone so that two clones in different folders share hits.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/nestwick-ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# Optimised with debug information, warnings as errors: GCC's flow warnings (uninitialised or
# dangling values, out-of-bounds accesses) only fire when it optimises, and a warning must not land.
settings=(CMAKE_BUILD_TYPE=RelWithDebInfo CMAKE_COMPILE_WARNING_AS_ERROR=ON)
configured=false
if [ -f "$build_dir/build.ninja" ]; then
    configured=true
    for setting in "${settings[@]}"; do
        grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$build_dir/CMakeCache.txt" || configured=false
    done
fi
if ! $configured; then
    cmake -S . -B "$build_dir" -G Ninja "${settings[@]/#/-D}" >/dev/null
fi
# AUTOMOC keeps a timestamp per target and misses a source that a re-glob added, so a new class
# with Q_OBJECT would not get its moc file; dropping the stamps makes it look again (it rewrites
# only what changed, so nothing recompiles for it).
find "$build_dir" -path '*_autogen/timestamp' -delete
cmake --build "$build_dir" -- -j"$(nproc)"

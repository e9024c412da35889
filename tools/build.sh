#!/usr/bin/env bash
# Configures and builds nestwick into ./build (or $NESTWICK_BUILD_DIR) with Ninja and ccache.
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

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE= >/dev/null
fi
# AUTOMOC keeps a timestamp per target and misses a source that a re-glob added, so a new class
# with Q_OBJECT would not get its moc file; dropping the stamps makes it look again (it rewrites
# only what changed, so nothing recompiles for it).
find "$build_dir" -path '*_autogen/timestamp' -delete
cmake --build "$build_dir" -- -j"$(nproc)"

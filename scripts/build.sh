#!/usr/bin/env bash
# Configures and builds Sleevit into a build folder.
# Usage: scripts/build.sh BUILD_DIR [extra cmake options...] [--target TARGET...]
# Without --target everything is built: the program, the tests and the benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift
options=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
        shift
        targets=(--target "$@")
        break
    fi
    options+=("$1")
    shift
done

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so that several checkouts of the project share the cache.
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
fi
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"

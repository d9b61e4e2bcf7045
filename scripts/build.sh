#!/usr/bin/env bash
# Configures and builds the given targets (default: everything) in ./build, Release.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FENRO_JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$#" -gt 0 ]; then
    for target in "$@"; do cmake --build build --target "$target" -j "$jobs"; done
else
    cmake --build build -j "$jobs"
fi

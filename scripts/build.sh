#!/usr/bin/env bash
# Configures and builds the project (Release-like, ccache when present) into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QVR_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
jobs=${QVR_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j "$jobs" "$@"

#!/usr/bin/env bash
# Configures and builds the project (Release-like, ccache when present) into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QVR_BUILD_DIR:-$root/build}
# QVR_CMAKE_OPCOES: -D options of the configuration (kept in the build folder's cache once given).
read -r -a opcoes <<< "${QVR_CMAKE_OPCOES:-}"
if [ ! -f "$build/build.ninja" ] || [ ${#opcoes[@]} -gt 0 ]; then
  # the model of the targets (CMake's file API), which the layering check reads from the build tree
  mkdir -p "$build/.cmake/api/v1/query"
  : > "$build/.cmake/api/v1/query/codemodel-v2"
  cmake -S "$root" -B "$build" -G Ninja "${opcoes[@]}" >/dev/null
fi
jobs=${QVR_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j "$jobs" "$@"

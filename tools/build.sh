#!/usr/bin/env bash
# Configures and builds everything (game, tools, content, tests, benchmarks) into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PICTAVO_BUILD_DIR:-$ROOT/build}"
JOBS="${PICTAVO_JOBS:-$(nproc)}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${PICTAVO_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

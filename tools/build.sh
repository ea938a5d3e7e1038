#!/usr/bin/env bash
# Configures and builds the programs, tests and benchmarks in build/ (or $1).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
shift || true
bash "$here/tools/setup.sh"
cmake -S "$here" -B "$dir" -DVX_BENCH=ON "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"

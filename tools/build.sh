#!/usr/bin/env bash
# Configures and builds the programs, tests and benchmarks in build/ (or $1), with
# warnings as errors: the developer and CI build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
shift || true
bash "$here/tools/setup.sh"
cmake -S "$here" -B "$dir" -DVX_WERROR=ON -DVX_TESTS=ON -DVX_BENCH=ON "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"

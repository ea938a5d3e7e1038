#!/usr/bin/env bash
# Builds and runs every test: unit tests, the end-to-end tests in tmux, and the
# key-script scenarios. Pass a build directory and extra CMake arguments to test a
# special build (the CI runs it once more with the sanitizers).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
shift || true
bash "$here/tools/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 300

#!/usr/bin/env bash
# Builds the editor alone (no tests, no benchmarks) in build-editor/, showing the
# build's progress, and starts it in this terminal. A second run starts at once.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$here/build-editor
bash "$here/tools/setup.sh" --editor
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "run-editor: configuring $dir"
  cmake -S "$here" -B "$dir" -DVX_TESTS=OFF -DVX_BENCH=OFF >/dev/null
fi
echo "run-editor: building the editor"
cmake --build "$dir" --target vexilon -j"$(nproc)"
exec "$dir/vexilon" "$@"

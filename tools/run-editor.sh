#!/usr/bin/env bash
# Builds everything that is missing and starts the editor in this terminal.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh" "$here/build" >/dev/null
exec "$here/build/vexilon" "$@"

#!/usr/bin/env bash
# CPU used by an idle program over 10 seconds, in percent of one core. It runs in a
# private tmux server at 80 x 25 so it has a real terminal; nobody types.
# Usage: bench/idle_cpu.sh [PROGRAM ARGS...]   (default: build/vexilon --keytest)
# IDLE_KEYS, when set, is sent with tmux send-keys first, one word a key (for example
# "x C-Space Left" leaves the editor with a flickering solid space under the cursor).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmd=("$@")
[ ${#cmd[@]} -eq 0 ] && cmd=("$here/build/vexilon" --keytest)
seconds=${IDLE_SECONDS:-10}
sock="vxidle-$$"
pidfile=$(mktemp)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -f "$pidfile"' EXIT
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 "echo \$\$ > $pidfile; exec ${cmd[*]}"
sleep 1
for key in ${IDLE_KEYS:-}; do
  tmux -L "$sock" send-keys "$key"
  sleep 0.3
done
pid=$(cat "$pidfile")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$seconds" -v c="${cmd[*]}" \
  'BEGIN { printf "idle CPU of %s: %.2f%% of one core over %d s (%d ticks)\n", c, (a - b) / hz / s * 100, s, a - b }'

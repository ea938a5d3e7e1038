#!/usr/bin/env bash
# Builds every fuzz target and gives each a short run on its seed corpus, so that a
# change which breaks a reader on odd input is caught before it lands.
#   VX_FUZZ_BUILD    build directory (default: build-fuzz beside this folder)
#   VX_FUZZ_SECONDS  run time of each target (default: 30)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${VX_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${VX_FUZZ_SECONDS:-30}"

targets=()
for source in "$here"/*_fuzz.cpp; do
  [ -e "$source" ] || continue
  targets+=("$(basename "$source" .cpp)")
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVX_FUZZ=ON -DVX_TESTS=OFF >/dev/null
make -C "$build" -j"$(nproc)" "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  seeds="$here/seeds/${target%_fuzz}"
  # New inputs go to a scratch folder: the seeds in the repository stay as they are.
  scratch="$(mktemp -d)"
  corpora=("$scratch")
  [ -d "$seeds" ] && corpora+=("$seeds")
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/$target-" "${corpora[@]}"; then
    failed+=("$target")
  fi
  rm -rf "$scratch"
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs saved as $build/<target>-crash-*)"
  exit 1
fi
echo "fuzz smoke run clean: ${targets[*]}"

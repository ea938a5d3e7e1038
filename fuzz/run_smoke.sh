#!/usr/bin/env bash
# Builds every fuzz target, plays each its regression inputs once, then gives it a short
# run from its seeds, so that a change which breaks a reader on odd input is caught
# before it lands.
#   VX_FUZZ_BUILD    build directory (default: build-fuzz beside this folder)
#   VX_FUZZ_SECONDS  run time of each target (default: 30)
#
# Input length: libFuzzer would take its limit from the largest input it starts from,
# and a long input is slow to run under the sanitizers while adding little that a
# short one does not reach. Each target therefore has its own -max_len (maxLength
# below): a screenful of text for the ANSI reader, whose loads stop at the bottom of
# the screen anyway; a burst of keys for the key decoder; whole files for the readers
# of fixed-size screen images. Seeds (fuzz/seeds/<target>) are kept short and few;
# large real-world files are regression inputs (fuzz/regressions/<target>, and the
# art corpus for the ANSI reader), run once each and never mutated.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${VX_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${VX_FUZZ_SECONDS:-30}"
corpus="${VX_CORPUS_DIR:-$root/../shared/corpus}"

maxLength() {
  case "$1" in
    ansi_reader_fuzz) echo 2048 ;;
    key_decoder_fuzz) echo 256 ;;
    *) echo 16384 ;;  # the native file, BIN, BSave and COM readers: a few pages at most
  esac
}

# Files each target plays once before fuzzing.
regressions() {
  local target="$1" dir="$here/regressions/${1%_fuzz}"
  [ -d "$dir" ] && find "$dir" -type f
  if { [ "$target" = ansi_reader_fuzz ] || [ "$target" = sauce_fuzz ]; } && [ -d "$corpus" ]; then
    find "$corpus" -type f ! -name '*.tsv'
  fi
  return 0
}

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
  binary="$build/fuzz/$target"
  mapfile -t inputs < <(regressions "$target")
  if [ "${#inputs[@]}" -gt 0 ]; then
    echo "== $target: ${#inputs[@]} regression inputs"
    if ! "$binary" -timeout=30 -artifact_prefix="$build/$target-" "${inputs[@]}" >/dev/null 2>"$build/$target-regressions.log"; then
      tail -20 "$build/$target-regressions.log"
      failed+=("$target")
      continue
    fi
  fi
  seeds="$here/seeds/${target%_fuzz}"
  # New inputs go to a scratch folder: the seeds in the repository stay as they are.
  scratch="$(mktemp -d)"
  corpora=("$scratch")
  [ -d "$seeds" ] && corpora+=("$seeds")
  # A target whose format has sequences the comparisons it traces do not give has a
  # dictionary of them.
  dictionary=()
  [ -f "$here/${target%_fuzz}.dict" ] && dictionary=(-dict="$here/${target%_fuzz}.dict")
  echo "== $target: ${seconds}s, inputs up to $(maxLength "$target") bytes"
  if ! "$binary" -max_total_time="$seconds" -max_len="$(maxLength "$target")" -timeout=10 \
      "${dictionary[@]}" -print_final_stats=1 -artifact_prefix="$build/$target-" "${corpora[@]}"; then
    failed+=("$target")
  fi
  rm -rf "$scratch"
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs saved as $build/<target>-crash-*)"
  exit 1
fi
echo "fuzz smoke run clean: ${targets[*]}"

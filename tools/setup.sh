#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when they
# are missing. Safe to run again; does nothing when everything is there. With
# --editor only what building the editor itself needs.
set -euo pipefail

packages=(
  cmake g++ make                      # the build
  libansilove-dev                     # the editor's PNG export
  libgd-dev                           # the editor's GIF export
)
if [ "${1:-}" != "--editor" ]; then
  packages+=(
    pkg-config                        # finding the test-only libraries
    libgtest-dev libgmock-dev         # unit tests
    libbenchmark-dev                  # benchmarks
    libvterm-dev                      # a real terminal emulator the tests compare against
    ansilove                          # the art world's renderer the still corpus is compared with
    strace                            # tests that stop a save at its rename or count directory reads
    libgif-dev                        # reading the exported GIFs back in the tests
    tmux                              # end-to-end tests in a real terminal
    clang libclang-rt-14-dev          # fuzz targets (libFuzzer with sanitizers)
    nasm fp-compiler libunicorn-dev   # proving the assembler, Pascal and DOS program outputs
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

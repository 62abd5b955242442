#!/usr/bin/env bash
# Runs the runtime benchmark: installs what it needs, builds the game, the anchor and the driver, and
# prints the table (several minutes). Options go to the driver, e.g. `bench/runtime_bench.sh --runs 9`.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts/setup.sh
kaatola_install_packages
# The benchmark's own needs, kept out of the game's and the tests' set-up.
KAATOLA_PACKAGES=(xvfb xdotool libx11-dev libxdamage-dev libxfixes-dev libxtst-dev)
kaatola_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${KAATOLA_BUILD_TYPE:-Release}" >/dev/null
cmake --build build -j"$(nproc)" --target kaatola kaatola_anchor runtime_bench_driver
exec build/bench/runtime_bench_driver --game-dir build/game --anchor build/bench/kaatola_anchor "$@"

#!/usr/bin/env bash
# Sets up everything the tests need on a Debian 12 machine, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
kaatola_install_packages "${KAATOLA_PACKAGES[@]}" "${KAATOLA_TEST_PACKAGES[@]}"
kaatola_build
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure -j"$(nproc)"

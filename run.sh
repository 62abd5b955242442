#!/usr/bin/env bash
# Sets up everything the game needs on a Debian 12 machine, builds it, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
kaatola_install_packages
kaatola_build
cd build/game
exec ./kaatola "$@"

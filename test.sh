#!/usr/bin/env bash
# Sets up everything the tests need on a Debian 12 machine, builds, and runs every test headless; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests and the
# soak under them (KAATOLA_SANITIZE_RUN=0 skips that second pass).
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
kaatola_install_packages "${KAATOLA_PACKAGES[@]}" "${KAATOLA_TEST_PACKAGES[@]}"
kaatola_build
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Every run on a session bus of its own: without one, Qt's first bus connection (the accessibility
# bridge, the menu bar) forks a helper to look for one, and under the sanitizers that child can hang.
session=(dbus-run-session --)
(cd build && "${session[@]}" ctest --output-on-failure -j"$(nproc)")

if [ "${KAATOLA_SANITIZE_RUN:-1}" != 0 ]; then
    echo "== The unit tests and the soak under the sanitizers"
    kaatola_build_sanitized
    # Any report of undefined behaviour fails its test; leaks inside system libraries are suppressed.
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    # The end-to-end players, the desktop, the install, the package and the layer check exercise nothing the
    # sanitizers watch.
    cd build-asan
    "${session[@]}" ctest --output-on-failure -j"$(nproc)" -E '^(e2e_.*|desktop|install|package|layers)$'
fi

# Shared by run.sh and test.sh: installs missing Debian packages and builds into build/.

# A sanitizer build reports leaks inside system libraries; those are listed in scripts/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

KAATOLA_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libsdl2-mixer-dev libfluidsynth-dev libxcb1-dev timgm6mb-soundfont
                  fonts-liberation qt6-translations-l10n libgtest-dev libbenchmark-dev)
# What the tests check the real program with: a private X server, a window manager, input events and
# screen grabs for the end-to-end player; the desktop entry and metainfo validators for the install;
# dpkg-shlibdeps and file for cpack, lintian and man for the Debian package; a session bus of the run's
# own (dbus-run-session).
KAATOLA_TEST_PACKAGES=(python3 xvfb x11-utils xdotool imagemagick openbox desktop-file-utils appstream
                       dpkg-dev file lintian man-db dbus-daemon)

# kaatola_install_packages [package…]: the given packages, or the game's own, where missing.
kaatola_install_packages() {
    local missing=() p wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${KAATOLA_PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

kaatola_build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${KAATOLA_BUILD_TYPE:-Release}"
    cmake --build build -j"$(nproc)"
}

# The same tree with AddressSanitizer and UndefinedBehaviorSanitizer, into build-asan/ (no benchmarks).
kaatola_build_sanitized() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAATOLA_SANITIZE=ON -DKAATOLA_BENCH=OFF
    cmake --build build-asan -j"$(nproc)"
}

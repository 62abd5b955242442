# Shared by run.sh and test.sh: installs missing Debian packages and builds into build/.

# A sanitizer build reports leaks inside system libraries; those are listed in scripts/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

KAATOLA_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libsdl2-mixer-dev timgm6mb-soundfont
                  fonts-liberation libgtest-dev libbenchmark-dev
                  desktop-file-utils appstream)

kaatola_install_packages() {
    local missing=() p
    for p in "${KAATOLA_PACKAGES[@]}"; do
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

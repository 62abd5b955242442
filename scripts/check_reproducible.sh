#!/usr/bin/env bash
# Builds the Debian package of one commit twice, from two fresh clones in folders of different names
# and lengths, the second build later than the first, and compares the two packages byte for byte
# (diffoscope, where it is installed, says what differs).
# usage: scripts/check_reproducible.sh [COMMIT] [-j JOBS]   (the commit: HEAD by default; about ten minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=HEAD jobs=$(nproc)
while [ $# -gt 0 ]; do
    case $1 in
        -j) jobs=$2; shift 2 ;;
        -h | --help) sed -n '2,5p' "$0"; exit 0 ;;
        *) commit=$1; shift ;;
    esac
done
commit=$(git rev-parse --verify "$commit^{commit}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build FOLDER: a clone of the commit in FOLDER, built and packaged as the readme says.
build() {
    git clone -q --no-local "$PWD" "$1"
    git -C "$1" checkout -q --detach "$commit"
    (cd "$1" && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAATOLA_TESTS=OFF -DKAATOLA_BENCH=OFF \
        >/dev/null && cmake --build build -j"$jobs" >/dev/null && cd build && cpack -G DEB >/dev/null)
    ls "$1"/build/kaatola_*.deb
}
first=$(build "$work/a")
sleep 2
second=$(build "$work/the-second-clone/of/kaatola")
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "reproducible: the two packages of $commit are the same bytes"
    exit 0
fi
echo "NOT reproducible: the two packages of $commit differ"
command -v diffoscope >/dev/null && diffoscope "$first" "$second" | head -100
exit 1

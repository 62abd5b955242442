#!/usr/bin/env bash
# Prints which folder of src/ uses which, lowest layer first, from the headers the compiler opened in a
# build, and fails on an arrow that runs upwards or sideways there or in any include line of src/
# (scripts/layers.py says how). `ctest -R layers` runs it.
# Usage: include_graph.sh [BUILD_DIR [NINJA]]   (default: build, ninja)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
ninja="${2:-ninja}"
mapfile -t folders <"$build/layer-folders.txt"
exec python3 "$top/scripts/layers.py" "$top/src" "$build" "$ninja" "${folders[@]}"

#!/usr/bin/env bash
# Prints which folder of src/ includes which, lowest layer first, and fails on an arrow that runs
# upwards or an include that climbs out of its folder with "..". The build refuses a wrong-way include
# too (src/CMakeLists.txt); this shows the whole graph at once.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Each folder's layer: a folder may include only folders of a lower layer, and the subsystems the
# ones named beside them.
declare -A layer=([files]=0 [ui]=1 [audio]=1 [sprites]=2 [core]=3
                  [forest]=4 [wildlife]=4 [trade]=4 [records]=4 [info]=4 [shell]=5)
declare -A sideways=([wildlife]="forest")

status=0
for folder in $(for f in "${!layer[@]}"; do echo "${layer[$f]} $f"; done | sort -n | cut -d' ' -f2); do
    [ -d "$folder" ] || continue
    targets=$(grep -rhoE '^#include "[a-z]+/' "$folder" | sed -E 's/#include "//; s#/$##' | sort -u \
              | grep -vx "$folder" || true)
    echo "$folder -> $(echo $targets)"
    for t in $targets; do
        if [ -z "${layer[$t]+x}" ]; then
            echo "  $folder includes $t, a folder with no layer" >&2; status=1
        elif [ "${layer[$t]}" -ge "${layer[$folder]}" ] && [[ " ${sideways[$folder]:-} " != *" $t "* ]]; then
            echo "  $folder -> $t runs upwards or sideways" >&2; status=1
        fi
    done
done
if grep -rnE '^#include "[^"]*\.\./' . >&2; then
    echo "  includes above climb out of their folder" >&2; status=1
fi
exit $status

#!/usr/bin/env bash
# The folders' layers hold: what the compiler opened and every include line run downwards only, and with
# a library's own include folders its headers compile while a header of a folder above it (or beside it,
# unlinked) is not found.
# Usage: layers_test.sh CXX SOURCE_DIR BUILD_DIR NINJA (the build's layer-folders.txt holds each folder's
# include folders)
set -uo pipefail
here=$(dirname "$0")
cxx=$1 src=$2 build=$3 ninja=$4
status=0

bash "$here/../../scripts/include_graph.sh" "$build" "$ninja" || status=1

declare -A dirs
while IFS= read -r arg; do [ -n "$arg" ] && dirs[${arg%%=*}]=${arg#*=}; done <"$build/layer-folders.txt"

# try FOLDER HEADER: 0 when HEADER compiles with FOLDER's include folders, 1 when it is not found.
try() {
    local flags=() d out
    IFS=: read -ra inc <<<"${dirs[$1]}"
    for d in "${inc[@]}"; do flags+=(-I "$d"); done
    out=$(printf '#include "%s"\n' "$2" | "$cxx" -std=c++20 -fPIC -fsyntax-only "${flags[@]}" -x c++ - 2>&1) && return 0
    if grep -q "$2: No such file" <<<"$out"; then return 1; fi
    echo "$1: $2 failed for another reason:" >&2; echo "$out" | head -5 >&2; return 2
}
expect() { # expect FOLDER HEADER found|refused
    local got; try "$1" "$2"; got=$?
    if { [ "$3" = found ] && [ $got -ne 0 ]; } || { [ "$3" = refused ] && [ $got -ne 1 ]; }; then
        echo "FAIL: from $1, \"$2\" should be $3" >&2; status=1
    else
        echo "ok: from $1, \"$2\" $3"
    fi
}

expect ui ui/panel.h found
expect ui core/random.h refused
expect sprites audio/mediaplayer.h refused
expect core core/gamestate.h found
expect core forest/forest.h refused
expect core shell/peliformi.h refused
expect forest forest/forest.h found
expect forest wildlife/wildlife.h refused
expect wildlife forest/places.h found
expect wildlife trade/kauppaformi.h refused
expect trade records/hiscorefile.h refused
expect records shell/peliformi.h refused
expect shell wildlife/wildlife.h found
# The plain-data tables are their owners': core sees none of the others'.
expect core core/tools.h found
expect core wildlife/animaltable.h refused
expect core forest/placetable.h refused
exit $status

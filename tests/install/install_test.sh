#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks what a desktop and a player get from it:
# the validators pass on the desktop entry and the metainfo, every icon has its size, the launcher
# runs the game in the player's own folder, and the game finds its files from there, also after the
# whole install has been moved.
# usage: install_test.sh BUILD_DIR LOCATE_PROBE
set -uo pipefail
build=$1 probe=$2
tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; echo "FAIL: install"; exit 1; }

data_files=(BACK.BMP ALKU.BMP KUOLEMA.BMP LOPPU.BMP MUSA.MID FIN.MID SAHA.WAV KIRVES.WAV HAULIKKO.WAV LINTU.WAV VARIS.WAV)
desktop=$prefix/share/applications/io.github.kaatola.Kaatola.desktop
metainfo=$prefix/share/metainfo/io.github.kaatola.Kaatola.metainfo.xml
[ -x "$prefix/games/kaatola" ] || fail "no launcher games/kaatola"
[ -x "$prefix/libexec/kaatola/kaatola" ] || fail "no program libexec/kaatola/kaatola"
for f in "${data_files[@]}"; do [ -s "$prefix/share/games/kaatola/$f" ] || fail "share/games/kaatola/$f not installed"; done
for f in man/man6/kaatola.6.gz man/fi/man6/kaatola.6.gz doc/kaatola/LICENSE doc/kaatola/README.md; do
    [ -s "$prefix/share/$f" ] || fail "share/$f not installed"
done
[ -e "$prefix/share/games/kaatola/HISCORES.DAT" ] && fail "a best-ten list was installed; it belongs to each player"

echo "== desktop-file-validate $desktop"
out=$(desktop-file-validate "$desktop" 2>&1); rc=$?
[ -n "$out" ] && echo "$out"
[ $rc -eq 0 ] && [ -z "$out" ] || fail "desktop-file-validate (rc $rc)"
for key in 'Name=Kaatola' 'Name\[fi\]=Kaatola' 'Comment\[fi\]=.+' 'Categories=(.*;)?Game;.*' 'Icon=kaatola' \
           "Exec=$prefix/games/kaatola" 'StartupWMClass=kaatola'; do
    grep -Eq "^$key\$" "$desktop" || fail "the desktop entry lacks ^$key\$"
done
# The entry's command starts the game with no PATH at all (the game then finds no display and says so).
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
out=$(cd "$tmp" && env -i HOME="$tmp/home-exec" "$exec_line" 2>&1); rc=$?
[ $rc -eq 1 ] && grep -q "graafisen työpöydän" <<<"$out" || fail "the desktop entry's Exec with no PATH ($rc): $out"

# Pedantic too; the one remark left is on the capital K of the component id, which AppStream allows.
echo "== appstreamcli validate --no-net --pedantic $metainfo"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate"
echo "$out"
grep -E '^ *[EWIP]: ' <<<"$out" | grep -v 'cid-contains-uppercase-letter' && fail "appstreamcli has remarks"
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
# The release is the program's own version.
release=$(sed -n 's/.*<release version="\([^"]*\)" date="[0-9-]*".*/\1/p' "$metainfo")
[ -n "$release" ] && [ "$("$prefix/libexec/kaatola/kaatola" --version | head -1)" = "Kaatola $release" ] ||
    fail "metainfo release '$release' is not the version of the program"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo licence"
grep -q '<summary xml:lang="fi">' "$metainfo" || fail "no Finnish summary"
grep -q '<p xml:lang="fi">' "$metainfo" || fail "no Finnish description"
# Played by keyboard and by pointer; the shotgun's hunt rated; a homepage.
supports=$(sed -n '/<supports>/,/<\/supports>/p' "$metainfo")
for c in keyboard pointing; do grep -q "<control>$c</control>" <<<"$supports" || fail "metainfo lacks <supports> $c"; done
grep -q '<content_attribute id="violence-realistic">[a-z]*</content_attribute>' "$metainfo" &&
    ! grep -q '<content_attribute id="violence-realistic">none<' "$metainfo" || fail "the hunt is not rated"
grep -Eq '<url type="homepage">https://[^<]+</url>' "$metainfo" || fail "metainfo has no homepage"

# Width, height and colour type straight from the PNG header (IHDR); 6 is RGB with alpha.
for s in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${s}x${s}/apps/kaatola.png
    if [ ! -s "$icon" ]; then fail "no ${s}x${s} icon"; continue; fi
    read -r w0 w1 w2 w3 h0 h1 h2 h3 _ ctype < <(od -An -tu1 -j16 -N10 "$icon")
    w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
    [ "$w" = "$s" ] && [ "$h" = "$s" ] && [ "$ctype" = 6 ] || fail "${s}x${s} icon is ${w}x${h}, colour type $ctype"
done
# Each size is drawn for itself: no two sizes share their bytes.
[ "$(md5sum "$prefix"/share/icons/hicolor/*/apps/kaatola.png | cut -d' ' -f1 | sort -u | wc -l)" = 6 ] || fail "icons repeat"

# launch PREFIX HOME XDG_DATA_HOME: runs the launcher from another folder with no desktop; the game
# then says so in Finnish and ends, and the launcher has made the player's folder on the way.
launch() {
    mkdir -p "$tmp/elsewhere"
    (cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp/elsewhere" \
        HOME="$2" XDG_DATA_HOME="$3" "$1/games/kaatola" 2>&1)
}

# Where the player's folder lands for each XDG_DATA_HOME: set, unset, relative (ignored).
run_cases() {
    local pre=$1 home=$tmp/home
    local -a cases=("$tmp/xdg|$tmp/xdg/kaatola" "|$home/.local/share/kaatola" "relative/dir|$home/.local/share/kaatola")
    for c in "${cases[@]}"; do
        local xdg=${c%%|*} want=${c#*|}
        rm -rf "$home" "$tmp/xdg" && mkdir -p "$home"
        out=$(launch "$pre" "$home" "$xdg"); rc=$?
        [ $rc -eq 1 ] && grep -q "graafisen työpöydän" <<<"$out" || fail "XDG_DATA_HOME='$xdg': the game did not run ($rc): $out"
        [ -d "$want" ] || fail "XDG_DATA_HOME='$xdg': no folder $want"
    done
}

# look PREFIX: the lookup from the player's folder, as the installed program sees it.
look() {
    local pre=$1 folder=$tmp/xdg/kaatola
    cp "$probe" "$pre/libexec/kaatola/locate_probe"
    mkdir -p "$folder" && printf x >"$folder/HISCORES.DAT"
    out=$(cd "$folder" && "$pre/libexec/kaatola/locate_probe" ALKU.BMP MUSA.MID HISCORES.DAT NOTHERE.BMP)
    for want in "ALKU.BMP $pre/share/games/kaatola/ALKU.BMP" "MUSA.MID $pre/share/games/kaatola/MUSA.MID" \
                "HISCORES.DAT HISCORES.DAT" "NOTHERE.BMP NOTHERE.BMP"; do
        grep -qxF "$want" <<<"$out" || fail "lookup in $pre: want '$want', got: $out"
    done
    rm -f "$pre/libexec/kaatola/locate_probe" "$folder/HISCORES.DAT"
}

# working_folder PREFIX [ARGUMENT…]: the real game started by the launcher, headless: its process works in
# the player's folder, and ps shows the program's plain path.
working_folder() {
    local pre=$1 home=$tmp/home
    shift
    rm -rf "$home" && mkdir -p "$home"
    (cd "$tmp/elsewhere" && HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        exec "$pre/games/kaatola" "$@" >/dev/null 2>&1) &
    local pid=$!
    pids+=("$pid")
    local exe="" cwd="" i
    for i in $(seq 200); do
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null)
        [ "$exe" = "$pre/libexec/kaatola/kaatola" ] && break
        sleep 0.05
    done
    cwd=$(readlink "/proc/$pid/cwd" 2>/dev/null)
    local shown
    shown=$(ps -o args= -p "$pid")
    [ "$exe" = "$pre/libexec/kaatola/kaatola" ] || fail "launcher $*: it did not start the game (exe '$exe')"
    [ "$cwd" = "$home/.local/share/kaatola" ] || fail "launcher $*: the game works in '$cwd'"
    [ "$shown" = "$pre/libexec/kaatola/kaatola${*:+ $*}" ] || fail "launcher $*: ps shows '$shown'"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
}

# answers PREFIX: the arguments the program only answers or refuses go to it as they are, through the
# launcher, and need neither a display nor a home to make a folder in.
answers() {
    # arguments | exit code | output (standard output and error) must match
    local -a cases=("--version|0|^Kaatola [0-9]" "-h|0|^Käyttö: kaatola" "-- --version|2|ylimääräinen argumentti --version"
                    "-- --|2|ylimääräinen argumentti --" "--bogus|2|tuntematon valitsin --bogus")
    local c args want_rc want out rc
    for c in "${cases[@]}"; do
        IFS='|' read -r args want_rc want <<<"$c"
        # shellcheck disable=SC2086 # the arguments are split on purpose
        out=$(cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$tmp/nohome" \
            "$1/games/kaatola" $args 2>&1); rc=$?
        [ $rc -eq "$want_rc" ] && grep -q -- "$want" <<<"$out" || fail "launcher $args ($rc): $out"
        [ -e "$tmp/nohome" ] && fail "launcher $args made a folder"
        rm -rf "$tmp/nohome"
    done
}

run_cases "$prefix"
answers "$prefix"
look "$prefix"
# With no arguments, and with a lone "--" (the end of the options), the game plays in the player's folder.
working_folder "$prefix"
working_folder "$prefix" --
# A moved install keeps working: launcher, program and data are found from where they lie.
mv "$prefix" "$tmp/moved"
run_cases "$tmp/moved"
look "$tmp/moved"
working_folder "$tmp/moved"

[ $failures -eq 0 ] && echo "install: all checks passed" || echo "install: $failures check(s) failed"
exit $((failures > 0))

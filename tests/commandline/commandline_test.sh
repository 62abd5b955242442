#!/usr/bin/env bash
# The program's command line, with no display at all: what each argument answers, where, and with which exit code.
# usage: commandline_test.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
. "$(dirname -- "$0")/../support/checks.sh"

# arguments | exit code | standard output must match | standard error must match (empty: be empty)
cases=(
    "--help|0|^Käyttö: kaatola|"
    "-h|0|^Käyttö: kaatola|"
    "-help|0|^Käyttö: kaatola|"
    "--version|0|^Kaatola $version\$|"
    "-v|0|^Kaatola $version\$|"
    "-version|0|^Kaatola $version\$|"
    "--help --version|0|^Käyttö: kaatola|"
    "--bogus|2||^kaatola: tuntematon valitsin --bogus\$"
    "-x|2||^kaatola: tuntematon valitsin -x\$"
    "-vh|2||^kaatola: tuntematon valitsin -vh\$"
    "--version --bogus|2||^kaatola: tuntematon valitsin --bogus\$"
    "--help=yes|2||^kaatola: valitsin --help ei ota arvoa\$"
    "peli.dat|2||^kaatola: ylimääräinen argumentti peli.dat\$"
    # Without an argument the game itself starts, and finds no display.
    "|1||graafisen työpöydän"
)
for c in "${cases[@]}"; do
    IFS='|' read -r args want_rc want_out want_err <<<"$c"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    (cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" \
        "$program" $args >"$tmp/out" 2>"$tmp/err")
    rc=$?
    [ "$rc" = "$want_rc" ] || fail "'$args': exit code $rc, not $want_rc"
    if [ -n "$want_out" ]; then
        grep -Eq "$want_out" "$tmp/out" || fail "'$args': standard output lacks /$want_out/: $(cat "$tmp/out")"
    else
        [ -s "$tmp/out" ] && fail "'$args': wrote to standard output: $(cat "$tmp/out")"
    fi
    if [ -n "$want_err" ]; then
        grep -Eq "$want_err" "$tmp/err" || fail "'$args': standard error lacks /$want_err/: $(cat "$tmp/err")"
    else
        [ -s "$tmp/err" ] && fail "'$args': wrote to standard error: $(cat "$tmp/err")"
    fi
    # Qt's own English (its help, "Unknown option", usage lines) must not show through.
    grep -Eqi 'usage:|options:|unknown option|displays|arguments:' "$tmp/out" "$tmp/err" && fail "'$args': English from Qt"
done

# An empty argument is named as such, not as a blank after the words.
(cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "" >"$tmp/out" 2>"$tmp/err")
rc=$?
[ "$rc" = 2 ] || fail "an empty argument: exit code $rc, not 2"
grep -Eq '^kaatola: ylimääräinen tyhjä argumentti$' "$tmp/err" || fail "an empty argument: $(cat "$tmp/err")"

# The help names every option it takes and every file of the player's.
"$program" --help >"$tmp/help"
for want in '-h, --help' '-v, --version' 'HISCORES.DAT' 'KAATOLA.SAV' 'kaatola.conf' '~/.local/share/kaatola' \
    'KAATOLA_SOUNDFONT'; do
    grep -qF -- "$want" "$tmp/help" || fail "--help does not mention '$want'"
done

finish "command line"

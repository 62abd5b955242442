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

# What is echoed back is shown, not acted on: a terminal's control characters, invisible format
# characters and the backslash as escapes. argument | the line on standard error
echoed=(
    $'--x\e[2J\e]0;title\a|kaatola: tuntematon valitsin --x\\x1b[2J\\x1b]0;title\\x07'
    $'peli\r.dat|kaatola: ylimääräinen argumentti peli\\x0d.dat'
    $'a\u202eb\u2028c|kaatola: ylimääräinen argumentti a\\u202eb\\u2028c'
    $'\u009b31m|kaatola: ylimääräinen argumentti \\x9b31m'
    'a\b|kaatola: ylimääräinen argumentti a\\b'
    'pöllö|kaatola: ylimääräinen argumentti pöllö'
)
for c in "${echoed[@]}"; do
    arg=${c%%|*} want=${c#*|}
    (cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$arg" >"$tmp/out" 2>"$tmp/err")
    rc=$?
    [ "$rc" = 2 ] || fail "$(printf %q "$arg"): exit code $rc, not 2"
    [ "$(head -1 "$tmp/err")" = "$want" ] || fail "$(printf %q "$arg"): said '$(head -1 "$tmp/err" | od -c | head -3)', not '$want'"
    LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$tmp/err" && fail "$(printf %q "$arg"): a control character reached the terminal"
done

# An answer that cannot be written is no answer: a failed exit and the reason on standard error.
# how standard output is redirected | the reason
unwritten=(
    '>/dev/full|levy on täynnä'
    '>&-|tiedosto ei ole auki'
)
for c in "${unwritten[@]}"; do
    redirect=${c%%|*} reason=${c#*|}
    for option in --help --version; do
        eval "\"\$program\" $option $redirect 2>\"\$tmp/err\""
        rc=$?
        [ "$rc" = 1 ] || fail "$option $redirect: exit code $rc, not 1"
        [ "$(cat "$tmp/err")" = "kaatola: vakiotulosteeseen ei voi kirjoittaa: $reason" ] ||
            fail "$option $redirect: said '$(cat "$tmp/err")'"
    done
done
# A refusal whose message is lost still refuses.
"$program" --bogus 2>/dev/full
rc=$?
[ "$rc" = 2 ] || fail "--bogus 2>/dev/full: exit code $rc, not 2"

# The help names every option it takes and every file of the player's.
"$program" --help >"$tmp/help"
for want in '-h, --help' '-v, --version' 'HISCORES.DAT' 'KAATOLA.SAV' 'kaatola.conf' '~/.local/share/kaatola' \
    'KAATOLA_SOUNDFONT'; do
    grep -qF -- "$want" "$tmp/help" || fail "--help does not mention '$want'"
done

finish "command line"

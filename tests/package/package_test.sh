#!/usr/bin/env bash
# Builds the Debian package from the build's install rules and checks it as a packager and a player
# meet it: its name and control fields, what it holds and where, lintian, the man pages, and the
# packaged program answering --version and --help from a throw-away root.
# usage: package_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
. "$(dirname -- "$0")/../support/checks.sh"

arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$tmp/out/kaatola_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$tmp/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }
echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
for want in "Package=kaatola" "Version=$version" "Architecture=$arch" "Section=games" "Priority=optional"; do
    [ "$(field "${want%%=*}")" = "${want#*=}" ] || fail "control field ${want%%=*} is '$(field "${want%%=*}")', not '${want#*=}'"
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'name <address>'"
[ -n "$(field Description | sed 1d)" ] || fail "no long description"
depends=$(field Depends)
echo "Depends: $depends"
# The names in Depends, alternatives split, versions dropped.
mapfile -t deps < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | sed '/^$/d')
has_dep() { printf '%s\n' "${deps[@]}" | grep -qx "$1"; }
# What the program only opens at run time: the window-system plugins, a soundfont, the fonts.
for p in qt6-qpa-plugins timgm6mb-soundfont fonts-liberation; do has_dep "$p" || fail "Depends lacks $p"; done
# Qt's Finnish texts are recommended, not required: the game plays without them.
[ "$(field Recommends)" = "qt6-translations-l10n" ] || fail "Recommends is '$(field Recommends)', not qt6-translations-l10n"

# Contents: every file under usr/, owned by root, each where the README says.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$2 != "root/root"' "$tmp/contents" | grep . && fail "files not owned by root"
awk '{print $6}' "$tmp/contents" | grep -v '^\./usr/' && fail "files outside /usr"
want_files=(games/kaatola libexec/kaatola/kaatola share/applications/io.github.kaatola.Kaatola.desktop
            share/metainfo/io.github.kaatola.Kaatola.metainfo.xml share/man/man6/kaatola.6.gz
            share/man/fi/man6/kaatola.6.gz share/doc/kaatola/README.md
            share/doc/kaatola/copyright share/doc/kaatola/changelog.gz)
for f in BACK.BMP ALKU.BMP KUOLEMA.BMP LOPPU.BMP MUSA.MID FIN.MID SAHA.WAV KIRVES.WAV HAULIKKO.WAV LINTU.WAV VARIS.WAV; do
    want_files+=("share/games/kaatola/$f")
done
for s in 16 32 48 64 128 256; do want_files+=("share/icons/hicolor/${s}x${s}/apps/kaatola.png"); done
for f in "${want_files[@]}"; do grep -q " \./usr/$f\$" "$tmp/contents" || fail "the package lacks /usr/$f"; done
grep -q 'HISCORES.DAT' "$tmp/contents" && fail "a best-ten list is packaged; it belongs to each player"
# The licence once, as copyright pointing to the system's GPL; no data outside Debian's games' folder.
grep -q ' \./usr/share/doc/kaatola/LICENSE$' "$tmp/contents" && fail "the licence is packaged beside copyright"
grep -Eq ' \./usr/share/kaatola(/|$)' "$tmp/contents" && fail "data in /usr/share/kaatola, not /usr/share/games/kaatola"
[ -n "$(field Homepage)" ] || fail "no Homepage field"

# Every library the program links is a dependency, found by dpkg-shlibdeps rather than listed by hand.
root=$tmp/root
dpkg -x "$deb" "$root" || fail "dpkg -x"
program=$root/usr/libexec/kaatola/kaatola
file -b "$program" | grep -q 'stripped' && ! file -b "$program" | grep -q 'not stripped' || fail "the program is not stripped"
while read -r soname; do
    path=$(ldd "$program" | awk -v s="$soname" '$1 == s {print $3}')
    pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -z "$pkg" ] && pkg=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$pkg" ] || { fail "no package holds $soname ($path)"; continue; }
    has_dep "$pkg" || fail "Depends lacks $pkg, which holds $soname"
done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# The packaged game answers from where it was unpacked, with no display and no home to make a folder in.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/nohome" "$root/usr/games/kaatola" --version 2>&1); rc=$?
[ $rc -eq 0 ] && [ "$(head -1 <<<"$out")" = "Kaatola $version" ] || fail "packaged kaatola --version ($rc): $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/nohome" "$root/usr/games/kaatola" --help 2>&1); rc=$?
[ $rc -eq 0 ] && grep -q '^Käyttö: kaatola' <<<"$out" || fail "packaged kaatola --help ($rc): $out"
zcat "$root/usr/share/doc/kaatola/changelog.gz" | head -1 | grep -q "^kaatola ($version) " || fail "the changelog is not of $version"
grep -q '/usr/share/common-licenses/GPL-3' "$root/usr/share/doc/kaatola/copyright" || fail "copyright names no GPL-3"
# The menu entry names the launcher where the package puts it, for desktops without /usr/games in PATH.
grep -qx 'Exec=/usr/games/kaatola' "$root/usr/share/applications/io.github.kaatola.Kaatola.desktop" ||
    fail "the packaged desktop entry: $(grep '^Exec=' "$root/usr/share/applications/io.github.kaatola.Kaatola.desktop")"
# The player's readme, not the developers' with its benchmark tables.
readme=$root/usr/share/doc/kaatola/README.md
[ "$(stat -c %s "$readme")" -lt 4096 ] && grep -q 'man kaatola' "$readme" && ! grep -q 'bench' "$readme" ||
    fail "the packaged README is not the player's"

# Built with the distribution's hardening: every relocation bound at start, read-only after it, and
# the fortified string and memory functions.
grep -Eq 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$(readelf -d "$program")" || fail "the program is not linked with -z now"
grep -q GNU_RELRO <<<"$(readelf -lW "$program")" || fail "the program has no RELRO segment"
grep -q '__[a-z]*printf_chk' <<<"$(readelf --dyn-syms -W "$program")" || fail "the program uses no fortified function"
# Reproducible: no build folder or source folder named in the program, and the package made again a
# second later is the same bytes (time stamps come from the commit, not the clock).
for path in "$(cd "$build" && pwd -P)" "$(cd "$(dirname -- "$0")/../.." && pwd -P)"; do
    grep -qaF "$path" "$program" && fail "the program names the folder $path"
done
sleep 1.1
(cd "$build" && cpack -G DEB -B "$tmp/again") >"$tmp/cpack-again.log" 2>&1 || { cat "$tmp/cpack-again.log"; fail "cpack again"; }
cmp -s "$deb" "$tmp/again/$(basename "$deb")" || fail "the package made again a second later differs"

# man finds both pages, the Finnish one for a Finnish reader, and groff has nothing to say about either.
for lang in "" fi; do
    page=$(LANGUAGE=$lang MANPATH=$root/usr/share/man man -w kaatola 2>&1)
    [ "$page" = "$root/usr/share/man/${lang:+$lang/}man6/kaatola.6.gz" ] || fail "man -w kaatola (LANGUAGE='$lang'): $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q -- "--version" || fail "man page $page does not show --version"
done

echo "== lintian"
lintian --display-info --pedantic "$deb" >"$tmp/lintian" 2>&1
grep -v '^running with root privileges' "$tmp/lintian"
grep -Eq '^[EW]: ' "$tmp/lintian" && fail "lintian reports errors or warnings"
grep -q 'hardening-' "$tmp/lintian" && fail "lintian reports missing hardening"
grep -q 'extra-license-file' "$tmp/lintian" && fail "lintian reports an extra licence file"

finish "package"

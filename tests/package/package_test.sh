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
            share/man/fi/man6/kaatola.6.gz share/doc/kaatola/LICENSE share/doc/kaatola/README.md
            share/doc/kaatola/copyright share/doc/kaatola/changelog.gz)
for f in BACK.BMP ALKU.BMP KUOLEMA.BMP LOPPU.BMP MUSA.MID FIN.MID SAHA.WAV KIRVES.WAV HAULIKKO.WAV LINTU.WAV VARIS.WAV; do
    want_files+=("share/games/kaatola/$f")
done
for s in 16 32 48 64 128 256; do want_files+=("share/icons/hicolor/${s}x${s}/apps/kaatola.png"); done
for f in "${want_files[@]}"; do grep -q " \./usr/$f\$" "$tmp/contents" || fail "the package lacks /usr/$f"; done
grep -q 'HISCORES.DAT' "$tmp/contents" && fail "a best-ten list is packaged; it belongs to each player"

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
cmp -s "$root/usr/share/doc/kaatola/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL version 3"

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
grep -q '^E: ' "$tmp/lintian" && fail "lintian reports errors"

finish "package"

#!/usr/bin/env bash
# The game on a desktop, under a private X server with a window manager: which window system it takes
# beside a Wayland session, one copy at a time in a player's folder, a lock file that is not one, and
# SIGTERM ending it at once.
# usage: desktop_test.sh PROGRAM
set -uo pipefail
program=$1
. "$(dirname -- "$0")/../support/checks.sh"

pids=()
stop_all() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$tmp"
}
trap stop_all EXIT

# poll SECONDS COMMAND…: true as soon as the command succeeds.
poll() {
    local end=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.1; done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
poll 20 test -s "$tmp/display" || { echo "FAIL: no X server"; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display")
openbox >/dev/null 2>&1 &
pids+=($!)
poll 20 sh -c 'xprop -root | grep -q _NET_SUPPORTING_WM_CHECK' || { echo "FAIL: no window manager"; exit 1; }
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"

# A Wayland session whose compositor does not answer: only X11 can show the game.
session=(env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kaatola-no-compositor
         XDG_RUNTIME_DIR="$tmp/run" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$tmp/config")

# start NAME FOLDER [VAR=VALUE…]: the game in FOLDER, in the background; its pid in $started.
start() {
    local name=$1 folder=$2; shift 2
    (cd "$folder" && exec "${session[@]}" "$@" "$program" >"$tmp/$name.out" 2>"$tmp/$name.err") &
    started=$!
    pids+=("$started")
}
# The game's visible windows, by its process.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
has_window() { [ -n "$(windows_of "$1")" ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# What a folder holds, each file's size, time and contents.
listing() { (cd "$1" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }

# --- Both WAYLAND_DISPLAY and DISPLAY: X11; the player's own QT_QPA_PLATFORM stands ---
folder=$tmp/player
mkdir -p "$folder"
start first "$folder"
first=$started
if poll 30 has_window "$first"; then
    main=$(windows_of "$first" | head -1)
    class=$(xprop -id "$main" WM_CLASS 2>/dev/null)
    [ "$class" = 'WM_CLASS(STRING) = "kaatola", "kaatola"' ] || fail "the window's class: $class"
else
    fail "with both displays named the game showed no X11 window: $(cat "$tmp/first.err")"
fi

start own "$folder" QT_QPA_PLATFORM=wayland
wait "$started"; rc=$?
[ $rc -eq 1 ] && grep -q 'graafisen työpöydän' "$tmp/own.err" ||
    fail "QT_QPA_PLATFORM=wayland was not kept to (rc $rc): $(cat "$tmp/own.err")"

# --- A second copy in the same folder, reached by another path: says so, brings the first forward ---
ln -s "$folder" "$tmp/same-folder"
shown=$(windows_of "$first" | while read -r w; do viewable "$w" && echo "$w"; done | tail -1)
[ -n "$shown" ] && xdotool windowminimize --sync "$shown" >/dev/null 2>&1
poll 10 sh -c "! xwininfo -id '$shown' | grep -q IsViewable" || fail "the first copy's window did not minimise"
before=$(listing "$folder")
start second "$tmp/same-folder"
second=$started
poll 30 has_window "$second" || fail "the second copy showed no message"
poll 10 viewable "$shown" || fail "the first copy was not brought forward"
grep -qx 'Kaatola on jo käynnissä.' "$tmp/second.err" || fail "the second copy said: $(cat "$tmp/second.err")"
box=$(windows_of "$second" | head -1)
[ "$(xdotool getwindowname "$box" 2>/dev/null)" = Kaatola ] || fail "the message box is titled '$(xdotool getwindowname "$box")'"
class=$(xprop -id "$box" WM_CLASS 2>/dev/null)
[ "$class" = 'WM_CLASS(STRING) = "kaatola", "kaatola"' ] || fail "the message box's class: $class"
xdotool windowactivate --sync "$box" key Return >/dev/null 2>&1
poll 10 gone "$second" || fail "the second copy did not end at OK"
wait "$second"; rc=$?
[ $rc -eq 0 ] || fail "the second copy's exit code is $rc"
[ "$(listing "$folder")" = "$before" ] || fail "the second copy touched the folder: $(diff <(echo "$before") <(listing "$folder"))"

# --- SIGTERM ends the first (at the start picture nothing is kept); the lock goes with it ---
kill -TERM "$first"
poll 10 gone "$first" || fail "SIGTERM did not end the game"
wait "$first"; rc=$?
[ $rc -eq 0 ] || fail "after SIGTERM the exit code is $rc"
[ -e "$folder/KAATOLA.SAV" ] && fail "a game was kept from the start picture"
start again "$folder"
poll 30 has_window "$started" || fail "after the first copy ended, the next start did not play: $(cat "$tmp/again.err")"
kill -TERM "$started"
poll 10 gone "$started" || fail "SIGTERM did not end the next start"

# --- A lock file that is a pipe or a link: no waiting, nothing written through the link; the game plays ---
mkdir -p "$tmp/pipe" "$tmp/link" && mkfifo "$tmp/pipe/KAATOLA.LCK"
printf 'keep' >"$tmp/target" && ln -s "$tmp/target" "$tmp/link/KAATOLA.LCK"
for f in pipe link; do
    start "$f" "$tmp/$f"
    poll 30 has_window "$started" || fail "with KAATOLA.LCK a $f the game did not start: $(cat "$tmp/$f.err")"
    kill -TERM "$started"
    poll 10 gone "$started" || fail "SIGTERM did not end the game with KAATOLA.LCK a $f"
done
[ "$(cat "$tmp/target")" = keep ] || fail "the link's target was written"

finish "desktop"

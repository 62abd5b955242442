#!/usr/bin/env bash
# Records the game's music from two game folders as a player would hear it and compares the two.
#
#   bench/music_listen.sh --before DIR_A --after DIR_B [--seconds N] [--piece MUSA.MID|FIN.MID] [--out DIR]
#
# Each DIR is a game folder such as build/game: the program `kaatola` with its pictures, music and sounds.
# For each, a copy is made with the five sounds silenced (same format and length: a missing sound would
# open a message), the game runs under a private X server with SDL's disk driver as its sound device, the
# start picture is clicked away and N seconds of the day's music are recorded. The two recordings are then
# trimmed, aligned and compared (bench/music_listen.py); the table, the verdict line and the spectrograms
# go to the output folder (default: a fresh folder under /tmp).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/.."
. ./scripts/setup.sh
# shellcheck disable=SC2034 # read by kaatola_install_packages
KAATOLA_PACKAGES=(python3 sox xvfb xdotool imagemagick)
kaatola_install_packages

usage() {
    sed -n '4p' "$0" | sed 's/^# *//'
    exit "${1:-2}"
}

before="" after="" seconds=60 piece=MUSA.MID out=""
while [ $# -gt 0 ]; do
    case "$1" in
    --before) before="$2"; shift 2 ;;
    --after) after="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --piece) piece="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h | --help) usage 0 ;;
    *) echo "unknown option: $1" >&2; usage ;;
    esac
done
[ -n "$before" ] && [ -n "$after" ] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 5 ] || { echo "--seconds wants a whole number, at least 5" >&2; exit 2; }
case "$piece" in MUSA.MID | FIN.MID) ;; *) echo "--piece is MUSA.MID or FIN.MID" >&2; exit 2 ;; esac
for d in "$before" "$after"; do
    [ -x "$d/kaatola" ] && [ -f "$d/$piece" ] || { echo "$d: no kaatola or $piece there" >&2; exit 2; }
done
[ -n "$out" ] || out="$(mktemp -d /tmp/music_listen.XXXXXX)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d /tmp/music_listen_run.XXXXXX)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the folder in which the sounds are silence of the same format and length, and the piece
# asked for stands where the day's music is loaded from.
prepare() {
    local from="$1" to="$2" w
    cp -a "$from" "$to"
    for w in "$to"/*.WAV; do
        # -D: without it sox dithers its output, and the "silence" would be noise one step high.
        sox -D "$w" "$w.silent.wav" vol 0
        [ "$(stat -c %s "$w")" = "$(stat -c %s "$w.silent.wav")" ] &&
            sox "$w.silent.wav" -n stat 2>&1 | grep -E '^Maximum amplitude: +0\.000000$' >/dev/null ||
            { echo "$w: could not be silenced to the same size" >&2; exit 1; }
        mv "$w.silent.wav" "$w"
    done
    [ "$piece" = MUSA.MID ] || cp "$to/$piece" "$to/MUSA.MID"
}

# Top-level windows shown at the given size: "id x y" per line.
windows_of_size() {
    local want="$1" id geo
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        geo="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        local X Y WIDTH HEIGHT
        eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$geo")"
        [ "${WIDTH}x${HEIGHT}" = "$want" ] && echo "$id $X $Y"
    done
    return 0
}

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# record LABEL GAMEDIR RAWFILE: the day's music from the game in GAMEDIR into RAWFILE.
record() {
    local label="$1" game="$2" raw="$3"
    local log="$out/$label.log" dfile="$work/$label.display" xlog="$out/$label.xvfb.log"
    : >"$log"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$dfile" 2>"$xlog" &
    local xpid=$!
    pids+=("$xpid")
    for _ in $(seq 100); do
        grep -q '^[0-9]' "$dfile" 2>/dev/null && break
        sleep 0.1
    done
    local display
    display=":$(head -1 "$dfile")"
    [ "$display" != ":" ] || { echo "$label: Xvfb did not start (see $xlog)" >&2; exit 1; }
    export DISPLAY="$display"
    mkdir -p "$work/$label.runtime" && chmod 700 "$work/$label.runtime"
    (cd "$game" && exec env -u WAYLAND_DISPLAY -u SDL_DISKAUDIODELAY DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/$label.runtime" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
        KAATOLA_SEED=44 OMP_NUM_THREADS=1 ./kaatola) >>"$log" 2>&1 &
    local gpid=$!
    pids+=("$gpid")

    # The start picture: a 600x450 window in the middle of the screen; a click on it starts the day.
    local picture=""
    for _ in $(seq 300); do
        kill -0 "$gpid" 2>/dev/null || { echo "$label: the game ended before its start picture (see $log)" >&2; exit 1; }
        picture="$(windows_of_size 600x450 | head -1)"
        [ -n "$picture" ] && break
        if [ -n "$(windows_of_size 354x170)" ]; then
            echo "$label: a message window is open before the start picture; see $log" >&2
            exit 1
        fi
        sleep 0.1
    done
    [ -n "$picture" ] || { echo "$label: no start picture within 30 s (see $log)" >&2; exit 1; }
    local px py
    read -r _ px py <<<"$picture"
    sleep 0.5 # let it paint
    xdotool mousemove $((px + 300)) $((py + 225)) click 1
    local gone=""
    for _ in $(seq 100); do
        [ -z "$(windows_of_size 600x450)" ] && { gone=1; break; }
        sleep 0.1
    done
    [ -n "$gone" ] || { echo "$label: the start picture did not close on a click" >&2; exit 1; }

    # The disk driver writes one device buffer at a time in real time: wait until the file holds the
    # seconds asked for after the click, with room for the synthesiser's start.
    local bytes_per_s=$((44100 * 2 * 2))
    local start_size start_t want deadline messages=0
    start_size="$(file_size "$raw")"
    start_t="$(date +%s.%N)"
    want=$((start_size + (seconds + 4) * bytes_per_s))
    deadline=$(($(date +%s) + 3 * seconds + 30))
    while [ "$(file_size "$raw")" -lt "$want" ]; do
        if ! kill -0 "$gpid" 2>/dev/null; then
            local rc=0
            wait "$gpid" || rc=$?
            echo "$label: the game ended while recording, exit status $rc (see $log)" >&2
            exit 1
        fi
        [ "$(date +%s)" -lt "$deadline" ] || { echo "$label: the recording did not grow in real time" >&2; exit 1; }
        # The morning message (a day is some thirty seconds): answered as a player would, so that the
        # clocks run again and the music is started again when the piece has ended.
        local m mid mx my
        while read -r mid mx my; do
            [ -n "$mid" ] || continue
            messages=$((messages + 1))
            m="$out/$label.message$messages.png"
            import -display "$display" -window root "$m" 2>/dev/null || true
            awk -v l="$label" -v now="$(date +%s.%N)" -v t0="$start_t" -v m="$m" \
                'BEGIN { printf "%s: a message at %.1f s after the click, answered (the screen: %s)\n", l, now - t0, m }' |
                tee -a "$log" >&2
            xdotool mousemove $((mx + 176)) $((my + 148)) click 1
            sleep 0.3
        done <<<"$(windows_of_size 354x170)"
        sleep 0.25
    done
    local end_size end_t
    end_size="$(file_size "$raw")"
    end_t="$(date +%s.%N)"
    kill "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    # SIGTERM in the middle of a day keeps the game like a close; the next listen starts afresh.
    rm -f "$game/KAATOLA.SAV"
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
    # What the device took per wall-clock second, and in what blocks: 44100 frames of 2 × 16 bits is
    # 176400 bytes a second, in blocks of 1024 frames (4096 bytes). A float or mono device would show
    # twice or half that.
    python3 - "$label" "$start_size" "$end_size" "$start_t" "$end_t" "$(file_size "$raw")" <<'EOF' | tee -a "$out/device.txt"
import sys
label, s0, s1, t0, t1, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
print(f"{label}: device wrote {(s1 - s0) / (t1 - t0):.0f} bytes per wall-clock second over {t1 - t0:.1f} s "
      f"(S16 stereo at 44100 Hz = 176400); file {total} bytes = {total / 4096:g} blocks of 4096")
EOF
}

: >"$out/device.txt"
for label in before after; do
    src="$before"
    [ "$label" = after ] && src="$after"
    prepare "$src" "$work/$label"
    echo "Recording $label ($src, $piece, $seconds s)…"
    record "$label" "$work/$label" "$out/$label.raw"
done

python3 "$here/music_listen.py" --before "$out/before.raw" --after "$out/after.raw" --seconds "$seconds" \
    --piece "$piece" --out "$out" | tee "$out/report.txt"
echo "Output: $out"

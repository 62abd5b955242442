#!/usr/bin/env bash
# Starts the game again and again on a private X server, as the end-to-end tests start it, and counts
# the starts that never showed a window or never ended: the proof that no start sticks. On demand, not
# part of test.sh: 300 starts of the sanitizer build take several minutes.
#
# usage: scripts/start_loop.sh [--runs N] [--bus shared|each|none] [--game-dir DIR] [--wait SECONDS]
#   --runs N        how many starts (300)
#   --bus shared    every start on one session bus of the loop's own, as test.sh gives each run of the tests
#   --bus each      every start under a session bus of its own (dbus-run-session)
#   --bus none      no session bus at all, as a bare X session has it (to see what that does)
#   --game-dir DIR  the program and its files (build-asan/game: the sanitizer build)
#   --wait SECONDS  how long a start may take to show its window before it counts as stuck (60)
# Exits non-zero when any start stuck.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=300 bus=shared game=build-asan/game wait=60 args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --bus) bus=$2; shift 2 ;;
        --game-dir) game=$2; shift 2 ;;
        --wait) wait=$2; shift 2 ;;
        -h|--help) sed -n '2,14s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "start_loop.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ "$bus" = none ] || command -v dbus-run-session >/dev/null || { echo "start_loop.sh: needs dbus-run-session" >&2; exit 2; }
# The loop's own bus, the one test.sh would start: the loop again inside dbus-run-session.
if [ "$bus" = shared ] && [ -z "${KAATOLA_LOOP_BUS:-}" ]; then
    exec env KAATOLA_LOOP_BUS=1 dbus-run-session -- "$0" "${args[@]}"
fi
nobus=() session=()
case $bus in
    shared) ;;
    each) nobus=(-u DBUS_SESSION_BUS_ADDRESS) session=(dbus-run-session --) ;;
    none) nobus=(-u DBUS_SESSION_BUS_ADDRESS) ;;
    *) echo "start_loop.sh: --bus shared, each or none" >&2; exit 2 ;;
esac
program=$(readlink -f -- "$game/kaatola")
[ -x "$program" ] || { echo "start_loop.sh: no program $game/kaatola (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "start_loop.sh: needs $tool" >&2; exit 2; }; done

tmp=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The server picks a free display itself and tells its number, as the end-to-end tests start it.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=:$(head -1 "$tmp/display")
[ "$display" != : ] || { echo "start_loop.sh: the X server did not start" >&2; exit 1; }
export DISPLAY=$display

now() { date +%s%3N; } # milliseconds
stuck=0 unended=0 shown=0 times=()
for i in $(seq "$runs"); do
    folder=$tmp/run$i
    mkdir -p "$folder"
    # The environment of the end-to-end tests: the real X platform, silent sound, settings in the run's folder.
    # The session leader's id is the group of everything the start makes, the bus and its helpers too.
    start=$(now)
    (cd "$folder" && exec setsid env -u QT_QPA_PLATFORM "${nobus[@]}" SDL_AUDIODRIVER=dummy \
        KAATOLA_SEED="$i" XDG_CONFIG_HOME="$folder/config" "${session[@]}" "$program" >/dev/null 2>"$folder/err") &
    group=$!
    window=
    deadline=$((start + wait * 1000))
    while [ -z "$window" ] && [ "$(now)" -lt "$deadline" ]; do
        window=$(xdotool search --onlyvisible --name '^Kaatola$' 2>/dev/null | head -1 || true)
        [ -z "$window" ] && sleep 0.05
    done
    if [ -z "$window" ]; then
        stuck=$((stuck + 1))
        echo "start $i: no window in ${wait} s; its threads wait in:" >&2
        for p in $(pgrep -g "$group"); do
            echo "  $(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null): $(cat /proc/"$p"/task/*/wchan 2>/dev/null | tr '\0' '\n' | sort | uniq -c | tr '\n' ' ')" >&2
        done
        kill -KILL -- -"$group" 2>/dev/null || true
        wait "$group" 2>/dev/null || true
        continue
    fi
    shown=$((shown + 1))
    times+=("$(($(now) - start))")
    [ -n "${KAATOLA_LOOP_VERBOSE:-}" ] && echo "start $i: window after ${times[-1]} ms" >&2
    game=$(xdotool getwindowpid "$window")
    # A window is not yet a game that goes on: the main thread must be back in its event loop, waiting on
    # the X connection, not on a lock (five looks in two seconds, after a second to settle).
    sleep 1
    waiting=
    for _ in 1 2 3 4 5; do
        waiting=$(cat /proc/"$game"/task/"$game"/wchan 2>/dev/null || true)
        case $waiting in *futex*) sleep 0.4 ;; *) break ;; esac
    done
    case $waiting in *futex*)
        stuck=$((stuck + 1))
        echo "start $i: window shown, then the main thread waits on a lock ($waiting)" >&2 ;;
    esac
    kill -TERM "$game"
    ended=0
    for _ in $(seq 200); do
        kill -0 "$group" 2>/dev/null || { ended=1; break; }
        sleep 0.05
    done
    if [ "$ended" = 0 ]; then
        unended=$((unended + 1))
        echo "start $i: still running 10 s after SIGTERM" >&2
        kill -KILL -- -"$group" 2>/dev/null || true
    fi
    wait "$group" 2>/dev/null || true
    # What the start left behind in its group (a forked helper that never went) is a fault too.
    # (A bus being shut down takes a moment; a process that has ended but was not reaped yet has.)
    left=x
    for _ in $(seq 100); do
        left=$(ps -o pid=,stat=,args= -g "$group" | awk '$2 !~ /^Z/' || true)
        [ -z "$left" ] && break
        sleep 0.05
    done
    if [ -n "$left" ]; then
        unended=$((unended + 1))
        echo "start $i: left processes behind: $(echo "$left" | tr '\n' ';')" >&2
        kill -KILL -- -"$group" 2>/dev/null || true
    fi
    rm -rf "$folder"
    [ $((i % 50)) = 0 ] && echo "… $i starts" >&2
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {if (NR) printf "%.2f", a[int((NR+1)/2)] / 1000}')
slowest=$(echo "$sorted" | awk 'NF {s=$1} END {if (s != "") printf "%.2f", s / 1000}')
echo "starts $runs (bus: $bus, $program): window shown $shown, stuck $stuck, not ended or left behind $unended;" \
     "exec to window: median ${median:-–} s, slowest ${slowest:-–} s"
[ "$stuck" = 0 ] && [ "$unended" = 0 ]

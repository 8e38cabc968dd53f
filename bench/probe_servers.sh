#!/usr/bin/env bash
# Whole-process probe that counts the X server too: every program gets an
# Xvfb of its own, all run at the same time, and each line is that
# program's CPU, its server's CPU, their total (CPU seconds a minute) and the
# program's peak memory. Compared: Pippaloo with one Mochi and with seven
# and fifty mixed pets, the toolkit-free floor with as many windows
# (bench/xcb_floor.cpp: server-side frames), with none, a quarter, half and
# all of its windows walking, and,
# where Debian's packages are installed, other desktop pets as references:
# seven xpenguins and one oneko. After each round, every Pippaloo run is set
# against the floor with the share of windows walking that its pets walked
# (from its beat log), between the two floors whose shares hold it.
# Pippaloo runs once for each of its floating surfaces in PROBE_SURFACES
# (native X11 windows and Qt widgets by default), side by side.
#
# Usage: bench/probe_servers.sh [SECONDS=40] [ROUNDS=2] [BUILD_DIR=build] [COUNTS="1 7 50"]
set -euo pipefail
seconds="${1:-40}"
rounds="${2:-2}"
build="${3:-build}"
counts="${4:-1 7 50}"
surfaces="${PROBE_SURFACES:-native qt}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for needed in "$build/pippaloo" "$build/xcb_floor"; do
    [ -x "$needed" ] || { echo "no $needed; build with -DPIPPALOO_BENCH=ON first" >&2; exit 1; }
done

# Debian puts oneko in /usr/games, which a root shell's PATH leaves out.
PATH="$PATH:/usr/games"
PROBE_OWN_SERVERS=1
source "$here/probe_common.sh"

servers=()
server_of=()
stop_servers() {
    kill "${servers[@]}" 2>/dev/null || true
    wait "${servers[@]}" 2>/dev/null || true
    servers=()
    server_of=()
}
trap 'stop_servers; cleanup' EXIT

# Starts an Xvfb of its own for the next program and sets DISPLAY to it.
next_server() {
    DISPLAY="$(free_display)"
    export DISPLAY
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    servers+=($!)
    local i
    # Until it answers; one that gave up answers never, though another
    # server might for it.
    for ((i = 0; i < 50; i++)); do
        kill -0 "${servers[-1]}" 2>/dev/null || break
        xdpyinfo >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "Xvfb $DISPLAY did not start" >&2
    exit 1
}

# Starts a program on a server of its own; its server is counted with it.
on_own_server() {
    next_server
    start "$@"
    server_of+=("${servers[-1]}")
}

labels=()
logs=()   # the beat log of each program that keeps one (Pippaloo), else empty
queue() {
    labels+=("$1")
    logs+=("${log:-}")
    shift
    on_own_server "$@"
}

# The floor's walking shares: each runs the share of its windows that
# int(windows * share + 0.5) walk (xcb_floor's rounding).
floor_shares=(0 0.25 0.5 1)
walked_share() {
    awk -v n="$1" -v s="$2" 'BEGIN { printf "%.4f", int(n * s + 0.5) / n }'
}

# For each Pippaloo run, the floor with the same share of its windows
# walking as the pets walked, between the two floors whose shares hold it.
# Not between all still and all walking: while one window of seven walks,
# the floor wakes at every step as it does while all seven walk, so its cost
# grows in proportion to the share only between floors that both walk.
floor_lines() {
    local i
    for i in "${!labels[@]}"; do
        [ -n "${logs[i]}" ] || continue
        local count="${labels[i]%% *}" share points="" share_of j
        read -r share _ < <(beats_measured "${logs[i]}")
        for share_of in "${floor_shares[@]}"; do
            for j in "${!labels[@]}"; do
                [ "${labels[j]}" = "$count floor, walking $share_of" ] &&
                    points+="$(walked_share "$count" "$share_of") ${totals[j]} "
            done
        done
        awk -v label="${labels[i]}" -v m="$share" -v p="${totals[i]}" -v points="$points" 'BEGIN {
            n = split(points, v, " ") / 2
            for (k = 1; k <= n; k++) { s[k] = v[2 * k - 1]; t[k] = v[2 * k] }
            # the two floors around the share walked (the nearest two at the ends)
            for (k = 1; k < n - 1 && s[k + 1] < m; k++) {}
            f = s[k + 1] > s[k] ? t[k] + (m - s[k]) / (s[k + 1] - s[k]) * (t[k + 1] - t[k]) : t[k]
            printf "  %-28s walked %.2f, floor there %.2f, ratio %.2f\n", label, m, f, (f > 0 ? p / f : 0) }'
    done
}

for ((round = 1; round <= rounds; round++)); do
    seed=$round
    labels=()
    logs=()
    for count in $counts; do
        if [ "$count" = 1 ]; then
            arguments=(--pet mochi)
            what="1 Mochi"
        else
            mapfile -t arguments < <(pet_arguments "$count")
            what="$count mixed pets"
        fi
        for surface in $surfaces; do
            home="$scratch/home-$count-$surface-$round"
            write_home "$home"
            log="$scratch/ticks-$count-$surface-$round"
            queue "$what, $surface" env HOME="$home" XDG_RUNTIME_DIR="$home" PIPPALOO_SURFACES="$surface" \
                PIPPALOO_TICK_LOG="$log" "$build/pippaloo" "${arguments[@]}"
            log=""
        done
        walkers_seen=" "
        for share_of in "${floor_shares[@]}"; do
            # One floor for each number of walking windows.
            walkers="$(walked_share "$count" "$share_of")"
            [[ "$walkers_seen" == *" $walkers "* ]] && continue
            walkers_seen+="$walkers "
            queue "$count floor, walking $share_of" "$build/xcb_floor" "$count" "$share_of"
        done
    done
    command -v xpenguins >/dev/null && queue "xpenguins -n 7" xpenguins -n 7
    command -v oneko >/dev/null && queue "oneko" oneko

    # The servers are measured over the same seconds as their programs.
    programs=("${running[@]}")
    sleep "${settle:-5}"
    before=() server_before=()
    for i in "${!programs[@]}"; do
        before[i]=$(cpu_ns "${programs[i]}")
        server_before[i]=$(cpu_ns "${server_of[i]}")
    done
    sleep "$seconds"
    lines=() totals=()
    for i in "${!programs[@]}"; do
        after=$(cpu_ns "${programs[i]}")
        server_after=$(cpu_ns "${server_of[i]}")
        peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/${programs[i]}/status")
        lines[i]=$(awk -v label="${labels[i]}" -v b="${before[i]}" -v a="$after" -v sb="${server_before[i]}" \
            -v sa="$server_after" -v s="$seconds" -v kb="$peak_kb" 'BEGIN {
                p = (a - b) / 1e9 * 60 / s; x = (sa - sb) / 1e9 * 60 / s
                printf "  %-28s %6.3f %6.3f %6.3f %6.1f %.6f\n", label, p, x, p + x, kb / 1024, p + x }')
        # The total unrounded, for the ratios: a standing pet's is some 0.1.
        totals[i]="${lines[i]##* }"
        lines[i]="${lines[i]% *}"
    done
    # The programs write their beat logs as they end.
    kill "${running[@]}" 2>/dev/null || true
    wait "${running[@]}" 2>/dev/null || true
    running=()
    stop_servers
    echo "round $round ($seconds s): program / X server / total CPU s a minute, program peak MB"
    printf '%s\n' "${lines[@]}"
    floor_lines
done

#!/usr/bin/env bash
# Whole-process probe: Pippaloo against a bare Qt window program (the floor,
# bench/bare_pet_window.cpp) on one private Xvfb, all running at once so that
# every busy moment of the machine weighs on each alike. For each number of
# pets it prints the CPU seconds a minute and the peak memory of both, their
# ratio, and how late Pippaloo's beats came (its PIPPALOO_TICK_LOG). All pets
# live in one program (--pet repeated). The floor walks the same share of its
# windows as the pets walked: two bare programs run beside the pets, one with
# every window still and one with every window walking, and the floor is the
# pets' share of the way from the one to the other. PROBE_FLOOR_SHAPES=program
# has the bare windows shape themselves to their pictures the way the program
# does, as any pet must where no compositor shows the desktop through its
# clear pixels: the floor of what a correct pet costs. After the rounds,
# Pippaloo runs once alone: how late its beats come of its own making, with
# no other busy program on the machine's cores.
#
# Usage: bench/probe_pets.sh [SECONDS=40] [ROUNDS=2] [BUILD_DIR=build] [COUNTS="1 7 50"]
set -euo pipefail
seconds="${1:-40}"
rounds="${2:-2}"
build="${3:-build}"
counts="${4:-1 7 50}"
floor_shapes="${PROBE_FLOOR_SHAPES:-none}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
pippaloo="$build/pippaloo"
bare="$build/bare_pet_window"
for needed in "$pippaloo" "$bare"; do
    [ -x "$needed" ] || { echo "no $needed; build with -DPIPPALOO_BENCH=ON first" >&2; exit 1; }
done
# The bare windows show Mochi's idle strip, as the one-pet run does.
strip="$(find "$build/sprites" -path '*Mochi*' -name 'Idle.png' | head -n 1)"
[ -n "$strip" ] || { echo "no sprites in $build; build the sprites target first" >&2; exit 1; }

source "$here/probe_common.sh"

printf '%5s %6s %12s %12s %7s %9s %9s %7s %14s\n' pets round bare_cpu pippaloo_cpu ratio bare_mb pippa_mb walking 'late_ms_p50/p99/max(longest beat)'
# Starts Pippaloo with that many pets, from the random seed $seed, logging
# its beats to the file given.
start_pets() {
    local count="$1" log="$2" home="$scratch/home-$1-$seed-$RANDOM"
    write_home "$home"
    mkdir -p -m 700 "$home/runtime"
    HOME="$home" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" PIPPALOO_TICK_LOG="$log" \
        start "$pippaloo" $(pet_arguments "$count")
}

# The program writes its beats when it ends; gives "moving_share lateness"
# of the measured seconds only: at start-up every window opens at once and
# the first beats wait for it.
read_beats() {
    local log="$1"
    for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
    if [ -s "$log" ]; then
        beats_measured "$log"
    else
        echo "0 -"
    fi
}

for count in $counts; do
    for round in $(seq "$rounds"); do
        seed="$round"
        log="$scratch/ticks-$count-$round"
        start_pets "$count" "$log"
        DISPLAY="$display" start "$bare" "$strip" "$count" 0 "$floor_shapes"
        DISPLAY="$display" start "$bare" "$strip" "$count" 1 "$floor_shapes"
        measure_running
        read -r pippa_cpu pippa_mb <<<"${measured[0]}"
        read -r still_cpu bare_mb <<<"${measured[1]}"
        read -r walking_cpu _ <<<"${measured[2]}"
        read -r moving_share late < <(read_beats "$log")
        # A bare window's cost grows in proportion to the share that walks:
        # the floor for the pets' own share lies between the two.
        awk -v n="$count" -v r="$round" -v s="$still_cpu" -v w="$walking_cpu" -v m="$moving_share" -v p="$pippa_cpu" \
            -v bm="$bare_mb" -v pm="$pippa_mb" -v l="$late" \
            'BEGIN { b = s + m * (w - s); printf "%5d %6d %12.3f %12.3f %7.2f %9.1f %9.1f %7.2f %14s\n", n, r, b, p, (b > 0 ? p / b : 0), bm, pm, m, l }'
    done
    # Beside two bare programs the pets share two cores with three busy
    # programs and the X server; how late the beats come of the program's own
    # making shows when it runs alone.
    seed=1
    log="$scratch/ticks-$count-alone"
    start_pets "$count" "$log"
    measure_running
    read -r pippa_cpu pippa_mb <<<"${measured[0]}"
    read -r moving_share late < <(read_beats "$log")
    printf '%5d %6s %12s %12.3f %7s %9s %9.1f %7.2f %14s\n' "$count" alone - "$pippa_cpu" - - "$pippa_mb" "$moving_share" "$late"
done
echo "(cpu in CPU seconds a minute, memory as peak resident MB; walking: the share of pets that walked or flew,"
echo " and the bare floor is that share between two bare programs run at the same time, one still, one all walking)"

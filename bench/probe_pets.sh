#!/usr/bin/env bash
# Whole-process probe: Pippaloo against a bare Qt window program (the floor,
# bench/bare_pet_window.cpp) on one private Xvfb, taking turns so that a busy
# moment of the machine weighs on both. For each number of pets it prints the
# CPU seconds a minute and the peak memory of both, their ratio, and how late
# Pippaloo's beats came (its PIPPALOO_TICK_LOG). All pets live in one program
# (--pet repeated); the bare program walks the same share of its windows as
# the pets walked in the same round.
#
# Usage: bench/probe_pets.sh [SECONDS=40] [ROUNDS=2] [BUILD_DIR=build] [COUNTS="1 7 50"]
set -euo pipefail
seconds="${1:-40}"
rounds="${2:-2}"
build="${3:-build}"
counts="${4:-1 7 50}"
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

printf '%5s %6s %12s %12s %7s %9s %9s %14s\n' pets round bare_cpu pippaloo_cpu ratio bare_mb pippa_mb late_ms_p50/p99/max
for count in $counts; do
    moving_share=0
    for round in $(seq "$rounds"); do
        seed="$round"
        home="$scratch/home-$count-$round"
        write_home "$home"
        log="$scratch/ticks-$count-$round"
        read -r pippa_cpu pippa_mb < <(HOME="$home" DISPLAY="$display" PIPPALOO_TICK_LOG="$log" \
            measure "$pippaloo" $(pet_arguments "$count"))
        # The program writes its beats when it ends.
        for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
        late="-"
        if [ -s "$log" ]; then
            moving_share=$(awk '{for (i = 1; i < NF; i++) if ($i == "moving_share") print $(i + 1)}' "$log")
            late=$(awk '{for (i = 1; i < NF; i++) { if ($i == "late_ms_p50") a = $(i + 1); if ($i == "p99") b = $(i + 1); if ($i == "max") c = $(i + 1) } print a "/" b "/" c}' "$log")
        fi
        read -r bare_cpu bare_mb < <(DISPLAY="$display" measure "$bare" "$strip" "$count" "$moving_share")
        awk -v n="$count" -v r="$round" -v b="$bare_cpu" -v p="$pippa_cpu" -v bm="$bare_mb" -v pm="$pippa_mb" -v l="$late" \
            'BEGIN { printf "%5d %6d %12.3f %12.3f %7.2f %9.1f %9.1f %14s\n", n, r, b, p, (b > 0 ? p / b : 0), bm, pm, l }'
    done
done
echo "(cpu in CPU seconds a minute, memory as peak resident MB; walking share of the bare windows from the pets' own)"

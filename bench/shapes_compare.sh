#!/usr/bin/env bash
# What shaping the windows costs, on a life that is the same every run: the
# bare-window program (bare_pet_window.cpp) with its windows unshaped, shaped
# through Qt's setMask, and shaped the way the program shapes its own, all
# three at once on one Xvfb so that every busy moment of the machine weighs
# on each alike. Prints each way's CPU seconds a minute every round, then the
# means and each way against the unshaped one.
#
# Usage: bench/shapes_compare.sh [BUILD_DIR=build] [ROUNDS=4] [WINDOWS=7] [WALKING_SHARE=0.3] [SECONDS=30]
set -euo pipefail
build="${1:-build}"
rounds="${2:-4}"
windows="${3:-7}"
walking="${4:-0.3}"
seconds="${5:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bare="$build/bare_pet_window"
[ -x "$bare" ] || { echo "no $bare; build with -DPIPPALOO_BENCH=ON first" >&2; exit 1; }
strip="$(find "$build/sprites" -path '*Mochi*' -name 'Idle.png' | head -n 1)"
[ -n "$strip" ] || { echo "no sprites in $build; build the sprites target first" >&2; exit 1; }
source "$here/probe_common.sh"

ways=(none mask program)
declare -A runs
for round in $(seq "$rounds"); do
    for way in "${ways[@]}"; do
        DISPLAY="$display" start "$bare" "$strip" "$windows" "$walking" "$way"
    done
    measure_running
    for i in "${!ways[@]}"; do
        read -r cpu mb <<<"${measured[i]}"
        runs[${ways[i]}]+="$cpu "
        printf 'round %d  %-8s cpu_s_per_min %.3f  peak_mb %.1f\n' "$round" "${ways[i]}" "$cpu" "$mb"
    done
done
mean() { echo "$1" | awk '{ for (i = 1; i <= NF; i++) s += $i; printf "%.3f", s / NF }'; }
unshaped=$(mean "${runs[none]}")
for way in "${ways[@]}"; do
    awk -v w="$way" -v m="$(mean "${runs[$way]}")" -v u="$unshaped" -v n="$windows" -v r="$rounds" \
        'BEGIN { printf "%-8s mean %.3f s/min for %d windows over %d runs, %.2f times unshaped\n", w, m, n, r, m / u }'
done

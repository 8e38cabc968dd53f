#!/usr/bin/env bash
# Compares two builds of Pippaloo on one Xvfb, running at once so that every
# busy moment of the machine weighs on both alike: the CPU seconds a minute
# and peak memory of one program with that many pets, each round, then each
# build's mean and the second against the first. Both start each round from
# the same random seed, a new seed every round: their lives start alike and
# part as the timing of their beats differs, so take several rounds. The way
# to tell whether a change costs anything.
#
# Usage: bench/probe_compare.sh BUILD_A BUILD_B [ROUNDS=4] [PETS=7] [SECONDS=40]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_A BUILD_B [ROUNDS] [PETS] [SECONDS]" >&2; exit 2; }
builds=("$1" "$2")
rounds="${3:-4}"
pets="${4:-7}"
seconds="${5:-40}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for build in "${builds[@]}"; do
    [ -x "$build/pippaloo" ] || { echo "no $build/pippaloo; build first" >&2; exit 1; }
done
source "$here/probe_common.sh"

declare -A runs
for round in $(seq "$rounds"); do
    seed="$round"
    for b in 0 1; do
        # A home and a runtime folder each, or the second would hand its pets
        # to the first as a second launch does.
        home="$scratch/home-$round-$b"
        write_home "$home"
        mkdir -p -m 700 "$home/runtime"
        HOME="$home" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
            start "${builds[b]}/pippaloo" $(pet_arguments "$pets")
    done
    measure_running
    for b in 0 1; do
        read -r cpu mb <<<"${measured[b]}"
        runs[$b]+="$cpu "
        printf 'round %d  %-40s cpu_s_per_min %.3f  peak_mb %.1f\n' "$round" "${builds[b]}" "$cpu" "$mb"
    done
done
mean() { echo "$1" | awk '{ for (i = 1; i <= NF; i++) s += $i; printf "%.3f", s / NF }'; }
for b in 0 1; do
    printf '%-40s mean %s s/min for %d pets over %d runs\n' "${builds[b]}" "$(mean "${runs[$b]}")" "$pets" "$rounds"
done
awk -v a="$(mean "${runs[0]}")" -v b="$(mean "${runs[1]}")" 'BEGIN { printf "second against first: %.2f\n", b / a }'

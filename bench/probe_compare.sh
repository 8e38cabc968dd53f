#!/usr/bin/env bash
# Compares two builds of Pippaloo on one Xvfb, taking turns (A, B, A, B, ...)
# so that a busy moment of the machine weighs on both: the CPU seconds a
# minute and peak memory of one program with that many pets, each round,
# then each build's mean. The way to tell whether a change costs anything.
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
    for build in "${builds[@]}"; do
        home="$scratch/home-$round-${build//\//_}"
        write_home "$home"
        read -r cpu mb < <(HOME="$home" DISPLAY="$display" measure "$build/pippaloo" $(pet_arguments "$pets"))
        runs[$build]+="$cpu "
        printf 'round %d  %-40s cpu_s_per_min %.3f  peak_mb %.1f\n' "$round" "$build" "$cpu" "$mb"
    done
done
for build in "${builds[@]}"; do
    echo "${runs[$build]}" | awk -v b="$build" -v p="$pets" \
        '{ for (i = 1; i <= NF; i++) s += $i; printf "%-40s mean %.3f s/min for %d pets over %d runs\n", b, s / NF, p, NF }'
done

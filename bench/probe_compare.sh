#!/usr/bin/env bash
# Compares the probe's CPU per pet of two builds on one Xvfb, runs taking
# turns (A, B, A, B, ...) so a busy moment of the machine weighs on both.
# Usage: bench/probe_compare.sh BUILD_A BUILD_B [ROUNDS=4] [PETS=3] [SECONDS=60]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 BUILD_A BUILD_B [ROUNDS] [PETS] [SECONDS]" >&2; exit 2; }
builds=("$1" "$2")
rounds="${3:-4}"
pets="${4:-3}"
seconds="${5:-60}"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1

declare -A runs
for round in $(seq "$rounds"); do
    for build in "${builds[@]}"; do
        per_pet=$(PROBE_DISPLAY="$display" "$here/probe_pets.sh" "$pets" "$seconds" "$build" |
            awk 'NR > 1 { sum += $2; n++ } END { printf "%.3f", sum / n }')
        runs[$build]+="$per_pet "
        echo "round $round  $build  cpu_s_per_min per pet: $per_pet"
    done
done
for build in "${builds[@]}"; do
    echo "${runs[$build]}" | awk -v b="$build" '{ for (i = 1; i <= NF; i++) s += $i; printf "%-30s mean %.3f s/min per pet over %d runs\n", b, s / NF, NF }'
done

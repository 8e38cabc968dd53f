#!/usr/bin/env bash
# Whole-process probe: runs N pet programs on a private Xvfb for a while and
# prints, for each, the CPU seconds it used per minute and its peak memory.
# Usage: bench/probe_pets.sh [PETS=3] [SECONDS=60] [BUILD_DIR=build]
# With PROBE_DISPLAY set, the pets run on that X display instead of a new
# Xvfb (bench/probe_compare.sh runs two builds in turn on one server).
set -euo pipefail
pets="${1:-3}"
seconds="${2:-60}"
build="${3:-build}"
binary="$build/pippaloo"
[ -x "$binary" ] || { echo "no $binary; build first" >&2; exit 1; }

home="$(mktemp -d)"
pids=()
xvfb=""
cleanup() {
    kill "${pids[@]}" $xvfb 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
if [ -n "${PROBE_DISPLAY:-}" ]; then
    display="$PROBE_DISPLAY"
else
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi

ticks_per_second="$(getconf CLK_TCK)"
for _ in $(seq "$pets"); do
    HOME="$home" DISPLAY="$display" "$binary" >/dev/null &
    pids+=($!)
done
sleep "$seconds"

printf '%-8s %14s %12s\n' pid cpu_s_per_min peak_rss_mb
for pid in "${pids[@]}"; do
    read -r -a stat < "/proc/$pid/stat"
    cpu_ticks=$(( stat[13] + stat[14] ))
    peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    awk -v t="$cpu_ticks" -v hz="$ticks_per_second" -v s="$seconds" -v kb="$peak_kb" -v pid="$pid" \
        'BEGIN { printf "%-8s %14.3f %12.1f\n", pid, t / hz * 60 / s, kb / 1024 }'
done

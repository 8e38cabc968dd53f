# Shared by the whole-process probes (sourced): a private Xvfb, a home with
# the pets unlocked, the pets' command line, and one measured run.
# Needs: seconds (how long a run lasts).

scratch="$(mktemp -d)"
xvfb=""
program=""
cleanup() {
    kill $program $xvfb 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

# A mix of every kind of animal, unlocked, as a person who played a while has.
mix=(mochi black_cat crow brown_cow white_cat cardinal farm_horse)
pet_arguments() {
    local count="$1" i
    for ((i = 0; i < count; i++)); do
        printf -- '--pet\n%s\n' "${mix[i % ${#mix[@]}]}"
    done
}
write_home() {
    local home="$1"
    mkdir -p "$home/.pippaloo"
    local unlocked
    unlocked=$(printf '"%s",' "${mix[@]}")
    cat > "$home/.pippaloo/progression.json" <<EOF
{"global": {"xp": 0, "level": 1, "coins": 0, "unlocked_items": [], "unlocked_pets": [${unlocked%,}],
 "last_daily_bonus": "$(date +%F)", "total_playtime": 0}}
EOF
}

# CPU nanoseconds all threads of a process have run so far (the scheduler's
# own count: exact, where /proc/PID/stat counts in ticks of 10 ms).
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'
}

# Runs a command, lets it settle (start-up is not what is measured), then
# measures it for the probe's time; prints "cpu_s_per_min peak_mb".
measure() {
    "$@" >/dev/null 2>&1 &
    program=$!
    sleep "${settle:-5}"
    local before after peak_kb
    before=$(cpu_ns "$program")
    sleep "$seconds"
    after=$(cpu_ns "$program")
    peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    awk -v b="$before" -v a="$after" -v s="$seconds" -v kb="$peak_kb" \
        'BEGIN { printf "%.3f %.1f\n", (a - b) / 1e9 * 60 / s, kb / 1024 }'
}

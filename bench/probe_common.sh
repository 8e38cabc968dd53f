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

ticks_per_second="$(getconf CLK_TCK)"
# Runs a command for the probe's time; prints "cpu_s_per_min peak_mb".
measure() {
    "$@" >/dev/null 2>&1 &
    program=$!
    sleep "$seconds"
    read -r -a stat < "/proc/$program/stat"
    local cpu_ticks=$(( stat[13] + stat[14] ))
    local peak_kb
    peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    awk -v t="$cpu_ticks" -v hz="$ticks_per_second" -v s="$seconds" -v kb="$peak_kb" \
        'BEGIN { printf "%.3f %.1f\n", t / hz * 60 / s, kb / 1024 }'
}

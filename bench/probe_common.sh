# Shared by the whole-process probes (sourced): a private Xvfb, a home with
# the pets unlocked, the pets' command line, and measured runs.
# Needs: seconds (how long a run lasts).

scratch="$(mktemp -d)"
xvfb=""
running=()
cleanup() {
    kill "${running[@]}" $xvfb 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
# A display number no X server on the machine holds: where one does, a new
# Xvfb gives up and its programs reach the other one.
free_display() {
    local number
    while number=$((200 + RANDOM % 700)); [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do :; done
    echo ":$number"
}
# One shared Xvfb, unless the probe gives each program a server of its own
# (PROBE_OWN_SERVERS=1, bench/probe_servers.sh).
if [ -z "${PROBE_OWN_SERVERS:-}" ]; then
    display="$(free_display)"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    # PROBE_WINDOW_MANAGER=openbox measures on a desktop with a window manager,
    # as people run: Qt then asks it for a window's frame after every move.
    if [ -n "${PROBE_WINDOW_MANAGER:-}" ]; then
        DISPLAY="$display" "$PROBE_WINDOW_MANAGER" >/dev/null 2>&1 &
        xvfb="$xvfb $!"
        sleep 1
    fi
fi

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
    [ -d "/proc/$1" ] || { echo "process $1 ended before it was measured" >&2; return 1; }
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'
}

# Starts a command in the background, one of the programs measured together
# by measure_running. Pets choose from the random seed $seed: runs given the
# same seed start their lives alike.
start() {
    PIPPALOO_RANDOM_SEED="${seed:-1}" "$@" >/dev/null 2>&1 &
    running+=($!)
}

# Lets the started programs settle (start-up is not what is measured),
# measures them all over the same seconds and ends them; leaves
# "cpu_s_per_min peak_mb" for each in the array measured, in the order they
# were started. Call it in the shell that started them. Programs
# measured together share every busy moment of the machine, which swings a
# lone program's figure by half or more from one minute to the next.
measure_running() {
    sleep "${settle:-5}"
    local before=() after=() peak_kb=() i
    for i in "${!running[@]}"; do before[i]=$(cpu_ns "${running[i]}"); done
    sleep "$seconds"
    for i in "${!running[@]}"; do
        after[i]=$(cpu_ns "${running[i]}")
        peak_kb[i]=$(awk '/VmHWM/ {print $2}' "/proc/${running[i]}/status")
    done
    kill "${running[@]}"
    wait "${running[@]}" 2>/dev/null || true
    measured=()
    for i in "${!running[@]}"; do
        measured[i]=$(awk -v b="${before[i]}" -v a="${after[i]}" -v s="$seconds" -v kb="${peak_kb[i]}" \
            'BEGIN { printf "%.3f %.1f", (a - b) / 1e9 * 60 / s, kb / 1024 }')
    done
    running=()
}

# Runs one command alone and measures it; prints "cpu_s_per_min peak_mb".
measure() {
    start "$@"
    measure_running
    echo "${measured[0]}"
}

# From the program's log of its beats (a header, then "at_ms late_ms took_ms
# moving pets" a beat), those from the end of settling on: the share of pets
# that moved, and the beats' lateness p50/p99/max with the longest beat.
beats_measured() {
    local from=$(( ${settle:-5} * 1000 )) share count longest
    read -r share count longest < <(awk -v from="$from" '
        NR > 1 && $1 >= from { n++; moving += $4; pets += $5; if ($3 > took) took = $3 }
        END { printf "%.3f %d %d\n", (pets ? moving / pets : 0), n, took }' "$1")
    if [ "$count" -eq 0 ]; then
        echo "0 -"
        return
    fi
    awk -v from="$from" 'NR > 1 && $1 >= from { print $2 }' "$1" | sort -n |
        awk -v n="$count" -v share="$share" -v longest="$longest" '
            NR == int(n * 0.5) + 1 { p50 = $1 }
            NR == int(n * 0.99) + 1 { p99 = $1 }
            END { printf "%s %d/%d/%d(%d)\n", share, p50, p99, $1, longest }'
}

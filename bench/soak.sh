#!/usr/bin/env bash
# Soak: OrvaneDryer against dryer-sim for HOURS (fractions allowed), with the board's faults and
# mode changes injected in turn (warnings, bad CRCs, short frames, silence until the link is
# lost and back, drying mode and fan/heater changes, the metering knob). Samples the display's
# resident memory, CPU time, threads and open descriptors every SAMPLE seconds into
# build/soak/samples.csv and fails when any of them grew from the end of the warm-up to the end.
# Qt's shared pool starts threads (each with an event descriptor) on demand and ends them after
# 30 s idle; they are counted apart ("pooled") and the rule applies to the rest.
#
#   bench/soak.sh HOURS        e.g. bench/soak.sh 1, or bench/soak.sh 0.05 for a quick look
#
# Environment: SAMPLE (seconds between samples, default 30), STEP (seconds between injected
# events, default 20), RSS_SLACK_KB (growth of resident memory allowed, default 2048).
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# != 1)); then
    echo "usage: bench/soak.sh HOURS" >&2
    exit 2
fi
hours=$1
sample=${SAMPLE:-30}
step=${STEP:-20}
slack_kb=${RSS_SLACK_KB:-2048}
total=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
# The warm-up settles caches, fonts and the history database: a tenth of the run, and at least
# one round of every injected event and two samples.
rounds=20  # events in one round, below
warmup=$(awk -v t="$total" -v s="$sample" -v r=$((rounds * step)) \
    'BEGIN { w = t / 10; if (w < 2 * s) w = 2 * s; if (w < r) w = r; printf "%d", w }')
if ((total <= warmup)); then
    echo "soak: $hours h leaves nothing after the warm-up of $warmup s" >&2
    exit 2
fi

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target OrvaneDryer dryer-sim

out=build/soak
rm -rf "$out"
mkdir -p "$out/disk" "$out/usb"
commands=$out/commands
mkfifo "$commands"

pids=()
cleanup() {
    exec 7>&- 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -f "$commands"
}
trap cleanup EXIT

# The simulator reads its commands from the fifo, which this script holds open for writing.
build/release/bin/dryer-sim display --pty --fans 2 <"$commands" >"$out/sim.out" 2>"$out/sim.err" &
pids+=($!)
exec 7>"$commands"
for _ in $(seq 100); do
    [[ -s $out/sim.out ]] && break
    sleep 0.1
done
port=$(head -n 1 "$out/sim.out")
if [[ -z $port ]]; then
    echo "soak: the simulator named no line" >&2
    exit 1
fi

QT_QPA_PLATFORM=offscreen build/release/bin/OrvaneDryer --port "$port" --disk-root "$out/disk" \
    --usb-root "$out/usb" --settings "$out/settings.ini" 2>"$out/display.err" 7>&- &
display=$!
pids+=("$display")

# One round: 20 steps; "silence" lasts three steps, so the link is lost and comes back.
events=("warn 2 1" "clear" "mode batch" "badcrc on" "badcrc off" "fans 6" "warn 14 5" "short on"
        "short off" "clear" "mode continuous" "silence" "" "" "resume" "knob" "fans 2" "warn 15 2"
        "knob" "clear")
ticks=$(getconf CLK_TCK)

sample_now() {
    local status stat rss threads pooled fds cpu
    status=/proc/$display/status
    [[ -r $status ]] || return 1
    rss=$(awk '/^VmRSS:/ { print $2 }' "$status")
    threads=$(awk '/^Threads:/ { print $2 }' "$status")
    pooled=$(cat /proc/"$display"/task/*/comm 2>/dev/null | grep -cx 'Thread (pooled)' || true)
    fds=$(find "/proc/$display/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    stat=$(sed 's/.*) //' "/proc/$display/stat")
    cpu=$(awk -v t="$ticks" '{ printf "%.2f", ($12 + $13) / t }' <<<"$stat")
    echo "$1,$rss,$cpu,$threads,$pooled,$fds"
}

echo "seconds,rss_kb,cpu_s,threads,pooled,fds" >"$out/samples.csv"
start=$(date +%s)
next_sample=0
next_event=$step
event=0
warm=""
echo "soak: $hours h against $port; samples in $out/samples.csv"
while :; do
    now=$(($(date +%s) - start))
    if ! kill -0 "$display" 2>/dev/null; then
        echo "soak: OrvaneDryer ended after $now s" >&2
        tail -n 20 "$out/display.err" >&2
        exit 1
    fi
    if ((now >= next_sample)); then
        line=$(sample_now "$now") || true
        if [[ -n $line ]]; then
            echo "$line" >>"$out/samples.csv"
            if [[ -z $warm && now -ge warmup ]]; then warm=$line; fi
        fi
        next_sample=$((next_sample + sample))
    fi
    if ((now >= next_event)); then
        command=${events[event % ${#events[@]}]}
        if [[ -n $command ]]; then echo "$command" >&7; fi
        event=$((event + 1))
        next_event=$((next_event + step))
    fi
    ((now >= total)) && break
    sleep 1
done
last=$(sample_now "$(($(date +%s) - start))")
echo "$last" >>"$out/samples.csv"

IFS=, read -r t0 rss0 cpu0 threads0 pooled0 fds0 <<<"$warm"
IFS=, read -r t1 rss1 cpu1 threads1 pooled1 fds1 <<<"$last"
share=$(awk -v c0="$cpu0" -v c1="$cpu1" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * (c1 - c0) / (b - a) }')
echo "soak: after warm-up (${t0} s): RSS ${rss0} kB, threads ${threads0} (${pooled0} pooled), fds ${fds0}"
echo "soak: at the end   (${t1} s): RSS ${rss1} kB, threads ${threads1} (${pooled1} pooled), fds ${fds1}"
echo "soak: CPU ${share} % of one core in between; ${event} events injected;" \
     "$(wc -l <"$out/display.err") lines on the display's stderr"
failed=0
if ((rss1 - rss0 > slack_kb)); then
    echo "soak: resident memory grew by $((rss1 - rss0)) kB" >&2
    failed=1
fi
if ((threads1 - pooled1 > threads0 - pooled0)); then
    echo "soak: threads outside the pool grew from $((threads0 - pooled0)) to $((threads1 - pooled1))" >&2
    failed=1
fi
if ((fds1 - pooled1 > fds0 - pooled0)); then
    echo "soak: open descriptors grew from $((fds0 - pooled0)) to $((fds1 - pooled1)) (pool's aside)" >&2
    failed=1
fi
exit "$failed"

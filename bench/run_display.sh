#!/usr/bin/env bash
# CPU share of one core, peak memory and time to the first painted main screen of OrvaneDryer
# running against the board simulator, offscreen. Usage: bench/run_display.sh [SECONDS [OPTIONS]]
# (OPTIONS go to OrvaneDryer, e.g. --mqtt URL).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

scripts/setup.sh
if [[ ! -x /usr/bin/time ]]; then
    apt-get install -y -qq --no-install-recommends time >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target OrvaneDryer dryer-sim >/dev/null

work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT

# The simulator runs on its own so that only the display's work is measured.
coproc SIM { exec build/release/bin/dryer-sim display --pty </dev/null; }
sim=$SIM_PID
read -r device <&"${SIM[0]}"

export QT_QPA_PLATFORM=offscreen ORVANE_REPORT_STARTUP=1
/usr/bin/time -f "%U %S %e %M" -o "$work/time" \
    build/release/bin/OrvaneDryer --port "$device" --disk-root "$work/disk" \
    --settings "$work/settings.ini" --exit-after $((seconds * 1000)) "$@" 2>"$work/stderr"

read -r user sys wall rss_kb <"$work/time"
first_paint=$(grep -o 'first paint after [0-9.]* ms' "$work/stderr" || echo "first paint: not seen")
awk -v u="$user" -v s="$sys" -v w="$wall" -v r="$rss_kb" -v fp="$first_paint" 'BEGIN {
    printf "run:        %.1f s against the simulator\n", w
    printf "CPU:        %.2f s user + %.2f s system = %.2f %% of one core\n", u, s, 100 * (u + s) / w
    printf "peak RSS:   %.1f MB\n", r / 1024
    printf "start-up:   %s (from the start of main)\n", fp
}'

#!/usr/bin/env bash
# CPU share of one core, peak memory and time to the first painted main screen of OrvaneDryer
# running against the board simulator, offscreen. With --viewer the remote view is on and one
# VNC viewer watches the whole run; OPTIONS go to OrvaneDryer (e.g. --mqtt URL).
# Usage: bench/run_display.sh [--viewer] [SECONDS [OPTIONS]]
set -euo pipefail
cd "$(dirname "$0")/.."
viewer=0
if [[ ${1:-} == --viewer ]]; then
    viewer=1
    shift
fi
seconds=${1:-60}
shift || true

scripts/setup.sh
if [[ ! -x /usr/bin/time ]]; then
    apt-get install -y -qq --no-install-recommends time >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target OrvaneDryer dryer-sim vnc_viewer >/dev/null

work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT

# The simulator runs on its own so that only the display's work is measured.
coproc SIM { exec build/release/bin/dryer-sim display --pty </dev/null; }
sim=$SIM_PID
read -r device <&"${SIM[0]}"

if ((viewer)); then
    port=$((20000 + RANDOM % 20000))
    mkdir -p "$work"
    printf '[Software\\Tarsk\\OrvaneDryer\\RemoteView]\nENABLED=hex:01\nPASSWORD=bench\nPORT=%s\n' \
        "$port" >"$work/settings.ini"
    build/release/bin/vnc_viewer "$port" bench >"$work/frames" &
    viewer_pid=$!
fi

export QT_QPA_PLATFORM=offscreen ORVANE_REPORT_STARTUP=1
# The descriptor limit the kiosk service sets (LimitNOFILE): the VNC server looks at every
# possible descriptor when a viewer connects, so a larger one costs it time.
ulimit -Sn 1024
/usr/bin/time -f "%U %S %e %M" -o "$work/time" \
    build/release/bin/OrvaneDryer --port "$device" --disk-root "$work/disk" \
    --settings "$work/settings.ini" --exit-after $((seconds * 1000)) "$@" 2>"$work/stderr"

read -r user sys wall rss_kb <"$work/time"
if ((viewer)); then
    wait "$viewer_pid" || true
    echo "viewer:     one VNC viewer attached, $(cat "$work/frames" 2>/dev/null || echo '?') updates received"
fi
first_paint=$(grep -o 'first paint after [0-9.]* ms' "$work/stderr" || echo "first paint: not seen")
awk -v u="$user" -v s="$sys" -v w="$wall" -v r="$rss_kb" -v fp="$first_paint" 'BEGIN {
    printf "run:        %.1f s against the simulator\n", w
    printf "CPU:        %.2f s user + %.2f s system = %.2f %% of one core\n", u, s, 100 * (u + s) / w
    printf "peak RSS:   %.1f MB\n", r / 1024
    printf "start-up:   %s (from the start of main)\n", fp
}'

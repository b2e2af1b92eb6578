#!/usr/bin/env bash
# CPU share, peak memory and first paint of OrvaneDryer publishing to a Mosquitto broker with a
# subscriber attached (bench/run_display.sh with --mqtt), then the latency to that subscriber
# and the link's cycle times while the broker hangs or is gone (mqtt_bench).
# Usage: bench/run_mqtt.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target OrvaneDryer dryer-sim mqtt_bench >/dev/null

work=$(mktemp -d)
# A port nobody answers on.
port=$((20000 + RANDOM % 20000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((20000 + RANDOM % 20000)); done
cat >"$work/mosquitto.conf" <<CONF
listener $port 127.0.0.1
allow_anonymous true
persistence false
user $(id -un)
CONF
/usr/sbin/mosquitto -c "$work/mosquitto.conf" 2>/dev/null &
broker=$!
sleep 0.5
mosquitto_sub -h 127.0.0.1 -p "$port" -v -t '#' >"$work/received" &
subscriber=$!
trap 'kill "$subscriber" "$broker" 2>/dev/null || true; rm -rf "$work"' EXIT

echo "== the display publishing, a subscriber attached"
bench/run_display.sh "$seconds" --mqtt "mqtt://127.0.0.1:$port"
echo "messages at the subscriber: $(wc -l <"$work/received")"
echo
echo "== latency and the link's cycle"
build/release/bin/mqtt_bench 20 "$((seconds / 3 > 10 ? seconds / 3 : 10))"

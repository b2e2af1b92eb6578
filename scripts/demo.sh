#!/usr/bin/env bash
# Sets up, builds and runs OrvaneDryer against the board simulator. With a display it opens
# the 640 x 480 panel in a window; without one it runs offscreen and writes a screenshot every
# few seconds, keeping the newest 20. Lines typed here go to the simulator: "warn 4 5", "clear",
# "silence", "resume", "mode batch", "fans 6", "knob" (dryer-sim --help lists them all); "quit"
# ends the simulator and with it the display and the demo. Options after "--" configure the
# simulated dryer: scripts/demo.sh -- --modules 3 --fans 6
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target OrvaneDryer dryer-sim dryer-logs

demo=build/demo
mkdir -p "$demo/HardDisk"
# Sample help texts and pictures for the warnings the simulator can raise.
if [[ -d resources/WarningBitmaps ]]; then
    cp -r resources/WarningBitmaps "$demo/HardDisk/"
fi
args=(--simulate --disk-root "$demo/HardDisk" --usb-root "$demo/HardDisk2"
      --settings "$demo/settings.ini")

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    exec build/release/bin/OrvaneDryer "${args[@]}" "$@"
fi

shots="$PWD/$demo/screens"
mkdir -p "$shots"
rm -f "$shots"/screen-*.png  # an earlier demo's
echo "No display: running offscreen; a screenshot every 3 s goes to $shots, the newest 20 kept"
echo "(\"quit\" or Ctrl-C ends)."
QT_QPA_PLATFORM=offscreen exec build/release/bin/OrvaneDryer "${args[@]}" \
    --screenshot "$shots" --screenshot-every 3000 --screenshot-keep 20 "$@"

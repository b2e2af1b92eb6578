#!/usr/bin/env bash
# Sets up, builds and runs BootLoader against the simulated dryer network (dryer-sim nodes)
# with the sample program folders of loader/sample: CAN_DRYER_P001 uploads to every board,
# CAN_DRYER_P002 holds a corrupt FH.HEX that the loader refuses.
#
# With a display, BootLoader opens in a 640 x 480 window: SCAN NETWORK, SELECT PROGRAM,
# START UPLOAD, then EXIT TO DRYER runs the sample Kestrun.exe. Lines typed here go to the
# simulator ("fail data 7", "silence 3", "split on 80", "boards", "quit"; see
# dryer-sim nodes --help). Options after "--" replace its boards:
#   scripts/loader-demo.sh -- --board di:1 --board fh:2 --board fh:2
#
# Without a display, the same steps are taken through the window offscreen by the loader's
# end-to-end tests, and the screenshots of each screen are left in build/loader-demo/screens.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
demo=build/loader-demo

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || "${QT_QPA_PLATFORM:-}" == offscreen ]]; then
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$(nproc)" --target loader_app_test BootLoader dryer-sim
    echo "No display: driving BootLoader offscreen through scan, selection, upload and hand-off."
    QT_QPA_PLATFORM=offscreen build/debug/bin/loader_app_test \
        --gtest_filter='LoaderAppTest.UploadsTheSampleFolderToThreeBoardsAndHandsOff:LoaderAppTest.ACorruptFirmwareFileIsRefusedAndNoBoardIsWritten:LoaderAppTest.StartsWithTheSplash*'
    mkdir -p "$demo/screens"
    cp build/debug/screenshots/loader_*.png "$demo/screens/"
    echo "Screenshots of each screen: $PWD/$demo/screens"
    exit 0
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target BootLoader dryer-sim

# A fresh disk each time: the sample folders, nothing uploaded yet.
rm -rf "$demo/HardDisk" "$demo/images"
mkdir -p "$demo/HardDisk" "$demo/images"
cp -r loader/sample/CAN_DRYER_P001 loader/sample/CAN_DRYER_P002 "$demo/HardDisk/"

boards=(--board di:1 --board fh:2 --board fh:3 --board mi:14 --board mc:15:1.01:2.14)
if [[ "${1:-}" == "--" ]]; then
    shift
    boards=("$@")
fi

coproc SIM { exec build/release/bin/dryer-sim nodes --pty --image-dir "$demo/images" "${boards[@]}"; }
exec {sim_out}<&"${SIM[0]}" {sim_in}>&"${SIM[1]}"
read -r pty <&"$sim_out"
cat <&"$sim_out" &  # what the simulator prints after its pty, e.g. for `boards`
echo "Simulated network on $pty; each board's flash goes to $demo/images/node-N.bin."

build/release/bin/BootLoader --port "$pty" --disk-root "$demo/HardDisk" &
loader=$!
trap 'kill "$loader" "$SIM_PID" 2>/dev/null || true' EXIT

# Typed lines go to the simulator until BootLoader ends.
while kill -0 "$loader" 2>/dev/null; do
    if read -r -t 1 line; then
        echo "$line" >&"$sim_in"
    elif (($? <= 128)); then
        sleep 1  # no more input: just wait for the loader
    fi
done
wait "$loader" || true
if [[ -f "$demo/HardDisk/Kestrun.ran" ]]; then
    echo "BootLoader handed off: the sample Kestrun.exe ran from $demo/HardDisk."
fi

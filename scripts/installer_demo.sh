#!/usr/bin/env bash
# Tries CopyOrvaneFiles with a folder standing for the USB flash drive: the sample program
# folder installer/sample/CAN_DRYER_P005 goes onto a fresh "drive" build/installer-demo/HardDisk2
# and the installer opens on build/installer-demo/HardDisk. Install Dryer Software then starts
# the sample's BootLoader.exe, which runs the BootLoader built beside the installer.
# Options go to CopyOrvaneFiles, e.g. scripts/installer_demo.sh --shell pcmanfm
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target CopyOrvaneFiles BootLoader

demo=build/installer-demo
rm -rf "$demo/HardDisk2"
mkdir -p "$demo/HardDisk" "$demo/HardDisk2"
cp -r installer/sample/CAN_DRYER_P005 "$demo/HardDisk2/"
export ORVANE_BIN="$PWD/build/release/bin"
args=(--disk-root "$demo/HardDisk" --usb-root "$demo/HardDisk2")

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    exec build/release/bin/CopyOrvaneFiles "${args[@]}" "$@"
fi

shot="$PWD/$demo/installer.png"
echo "No display: running offscreen for 3 s; its screen goes to $shot."
QT_QPA_PLATFORM=offscreen exec build/release/bin/CopyOrvaneFiles "${args[@]}" \
    --screenshot "$shot" --exit-after 3000 "$@"

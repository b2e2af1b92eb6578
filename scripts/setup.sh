#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

# clang and its runtime libraries build the fuzz targets (-fsanitize=fuzzer).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev python3-intelhex
          qt6-base-dev libsqlite3-dev fonts-dejavu-core fonts-dejavu-extra libvncserver-dev
          libmosquitto-dev mosquitto mosquitto-clients openssl clang libclang-rt-14-dev
          dpkg-dev file systemd)  # the last three build and check the panel's .deb

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, the link tests under ThreadSanitizer, and the
# panel's .deb installed into a clean root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
for preset in debug asan tsan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    if [[ $preset == tsan ]]; then
        # Only the link runs two threads over shared bytes; build just what its tests need.
        cmake --build --preset "$preset" -j "$jobs" --target link_logic_test link_pty_test dryer-sim
    else
        cmake --build --preset "$preset" -j "$jobs"
    fi
    ctest --preset "$preset" -j "$jobs"
done

echo "== package"
scripts/package_test.sh

#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the link tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
for preset in debug asan tsan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

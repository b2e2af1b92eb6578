#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, the link tests under ThreadSanitizer, and each
# fuzz target for a short while (ORVANE_FUZZ_SECONDS, default 30).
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

echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# Every target the fuzz build made; a finding fails the run and is kept for a look.
for target in build/fuzz/fuzz/bin/*; do
    [[ -f $target && -x $target ]] || continue
    name=$(basename "$target")
    log=build/fuzz/fuzz/$name.log
    echo "-- $name"
    if ! fuzz/run.sh "$name" "${ORVANE_FUZZ_SECONDS:-30}" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz: $name failed; the input is in build/fuzz/fuzz/findings/$name/" >&2
        exit 1
    fi
done

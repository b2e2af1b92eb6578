#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, the link tests under ThreadSanitizer, each
# fuzz target for a short while (ORVANE_FUZZ_SECONDS, default 30), and the panel's .deb
# installed into a clean root.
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
cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
# Every target the fuzz build made, side by side; a finding fails the run and is kept. The
# seed is fixed so that a run is repeatable: a finding here is found again by the same
# commit. Searching further is fuzz/run.sh's job, with a new seed each time.
fuzz_one() {
    local name log
    name=$(basename "$1")
    log=build/fuzz/fuzz/$name.log
    if fuzz/run.sh "$name" "${ORVANE_FUZZ_SECONDS:-30}" -seed="${ORVANE_FUZZ_SEED:-1}" >"$log" 2>&1; then
        echo "-- $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs"
    else
        tail -n 40 "$log"
        echo "fuzz: $name failed; the input is in build/fuzz/fuzz/findings/$name/" >&2
        return 1
    fi
}
export -f fuzz_one
find build/fuzz/fuzz/bin -maxdepth 1 -type f -executable -print0 |
    xargs -0 -n 1 -P "$jobs" bash -c 'fuzz_one "$0"'

echo "== package"
scripts/package_test.sh

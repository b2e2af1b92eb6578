#!/usr/bin/env bash
# Runs one fuzz target for a while:  fuzz/run.sh TARGET SECONDS [libFuzzer options]
# Needs the fuzz build (cmake --preset fuzz && cmake --build --preset fuzz). The corpus grows
# in build/fuzz/fuzz/work/TARGET from run to run; inputs that fail land in
# build/fuzz/fuzz/findings/TARGET/ and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 2)); then
    echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2

bin=build/fuzz/fuzz/bin
if [[ ! -x $bin/$target ]]; then
    echo "run.sh: no fuzz target $target in $bin (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 2
fi
work=build/fuzz/fuzz/work/$target
findings=build/fuzz/fuzz/findings/$target
mkdir -p "$work" "$findings"
corpora=("$work")
if [[ -d $bin/${target}_seeds ]]; then corpora+=("$bin/${target}_seeds"); fi

exec "$bin/$target" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@" "${corpora[@]}"

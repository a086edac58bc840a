#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for the given number of seconds (default 30), from its seed corpus in tests/fuzz/corpus/<target>.
# A crash leaves its input in build-fuzz/findings/ and makes the script fail.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
"$top/scripts/install-deps.sh"
build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DMARVENT_FUZZ=ON -DBUILD_TESTING=OFF \
    -DMARVENT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$build/findings"
for target in "$build"/*_fuzz; do
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$top/tests/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
        -rss_limit_mb=4096 "$corpus" $seeds 2>&1 | grep -E "^(stat::number_of_executed_units|==|SUMMARY)" || true
    if ls "$build/findings/$name-"* >/dev/null 2>&1; then
        echo "fuzz target $name found a failing input" >&2
        exit 1
    fi
done

#!/usr/bin/env bash
# Builds MARVENT with its tests and runs every test: unit, session and end-to-end (tmux).
# --sanitize builds and runs the same tests with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/install-deps.sh"
build="$top/build"
flags=(-DBUILD_TESTING=ON)
if [ "${1:-}" = "--sanitize" ]; then
    build="$top/build-sanitize"
    flags+=(-DMARVENT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$top" -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Builds MARVENT with its tests and benchmarks and runs every test (unit, session, end-to-end), with
# warnings as errors. One line a step; the logs are in the build tree's log/ folder.
#   test.sh [-- CTEST-ARGUMENTS]   the tests in build/ (the build type is the build tree's: Release unless
#                                   configured otherwise)
#   test.sh --sanitize [-- ...]     the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#                                   (Debug, in build-sanitize/)
#   test.sh --fuzz SECONDS          each libFuzzer target of tests/fuzz/ for SECONDS from its seeds, built
#                                   with clang in build-fuzz/, then SECONDS more with inputs up to 1 MiB at once
#                                   (where depth and length faults are); a failing input is kept in
#                                   build-fuzz/findings/
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$top/scripts/common.sh"

usage() { say "usage: test.sh [--sanitize | --fuzz SECONDS] [-- CTEST-ARGUMENTS]"; }
arguments=("$@")
mode=tests seconds=
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) mode=sanitize ;;
        --fuzz)
            mode=fuzz
            seconds=${2:-}
            [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { usage >&2; die "--fuzz needs a number of seconds"; }
            shift
            ;;
        -h | --help) usage; exit 0 ;;
        --) shift; break ;;
        *) usage >&2; say "marvent: unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

case $mode in
    tests) groups=(run test bench) build="$top/build" flags=(-DMARVENT_BENCH=ON) ;;
    sanitize) groups=(run test) build="$top/build-sanitize" flags=(-DMARVENT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    fuzz) groups=(run fuzz) build="$top/build-fuzz" flags=(-DMARVENT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
esac
compiler=${CXX:-}
if [ $mode = fuzz ]; then compiler=clang++; else flags+=(-DBUILD_TESTING=ON); fi

ensurePackages "${groups[@]}"
asInvokingUser "$top/test.sh" ${arguments[@]+"${arguments[@]}"}
usableBuildTree "$build"
mkdir -p "$build/log"
step configuring "$build/log/configure.log" env ${compiler:+CXX=$compiler} \
    cmake -S "$top" -B "$build" -G Ninja -DMARVENT_WERROR=ON "${flags[@]}"
step building "$build/log/build.log" cmake --build "$build"

if [ $mode != fuzz ]; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    log="$build/log/test.log"
    status=0
    printf 'testing' >&2
    start=$SECONDS
    ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" >"$log" 2>&1 || status=$?
    [ $status = 0 ] || stepFailed "$log" $((SECONDS - start))
    printf ' (%d s)\n' $((SECONDS - start)) >&2
    # ctest's closing line, the result.
    grep -E '^[0-9]+% tests passed' "$log" || say "no tests"
    exit 0
fi

# Fuzzing: every target from its seeds in tests/fuzz/corpus/<target> and what earlier runs found, once
# with libFuzzer's default input length and once with inputs up to 1 MiB.
mkdir -p "$build/findings"
for target in "$build"/*_fuzz; do
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$top/tests/fuzz/corpus/$name" ] && seeds=("$top/tests/fuzz/corpus/$name")
    for length in default 1048576; do
        limit=()
        [ $length = default ] || limit=(-max_len=$length -len_control=0)
        step "fuzzing $name for $seconds s (inputs: $length)" "$build/log/$name-$length.log" \
            "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -rss_limit_mb=4096 \
            ${limit[@]+"${limit[@]}"} -artifact_prefix="$build/findings/$name-" "$corpus" \
            ${seeds[@]+"${seeds[@]}"}
        if ls "$build/findings/$name-"* >/dev/null 2>&1; then
            die "$name kept a failing input in $build/findings/"
        fi
    done
done

#!/usr/bin/env bash
# Every C++ source is laid out as .clang-format says: clang-format changes nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
command -v clang-format >/dev/null || { echo "FAIL: clang-format is missing (Debian: clang-format)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    echo "FAIL: not formatted (run clang-format -i on these):"
    grep -o '^[^:]*:[0-9]*' <<<"$out" | cut -d: -f1 | sort -u
    exit 1
fi
echo "PASS: ${#files[@]} files"

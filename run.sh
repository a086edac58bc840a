#!/usr/bin/env bash
# Builds MARVENT if needed and starts it in the current directory (where QUIZ.DAT is kept).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/install-deps.sh" --run-only
if [ ! -f "$top/build/build.ninja" ]; then
    cmake -S "$top" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF -DMARVENT_BENCH=OFF >/dev/null
fi
cmake --build "$top/build" --target marvent >/dev/null
exec "$top/build/marvent" "$@"

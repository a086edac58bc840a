#!/usr/bin/env bash
# Builds MARVENT when needed and starts it in the current directory, where QUIZ.DAT is kept. Arguments go
# to the program (run.sh --help). The build tree is build/ in the source tree; its logs are in build/log/.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$top/scripts/common.sh"
build="$top/build"

ensurePackages run
asInvokingUser "$top/run.sh" "$@"
usableBuildTree "$build"
mkdir -p "$build/log"
if [ ! -f "$build/build.ninja" ]; then
    step configuring "$build/log/configure.log" cmake -S "$top" -B "$build" -G Ninja
fi
step building "$build/log/build.log" cmake --build "$build" --target marvent
exec "$build/marvent" "$@"

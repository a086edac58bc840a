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
# Quiet when the program is up to date.
if [ -n "$(ninja -C "$build" -n marvent 2>/dev/null | grep -v '^ninja: no work to do' || true)" ] ||
    [ ! -x "$build/marvent" ]; then
    step building "$build/log/build.log" cmake --build "$build" --target marvent
fi
exec "$build/marvent" "$@"

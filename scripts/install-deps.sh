#!/usr/bin/env bash
# Installs the Debian packages that building, testing or running MARVENT needs, when any is missing.
# As root it runs apt-get; otherwise it prints the one line to run.
set -euo pipefail
need=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev)
[ "${1:-}" = "--run-only" ] && need=(cmake ninja-build g++)
missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
else
    echo "MARVENT needs these packages; please run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

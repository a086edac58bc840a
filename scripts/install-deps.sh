#!/usr/bin/env bash
# Installs the Debian packages of the given groups of scripts/packages.txt (run, test, bench, fuzz; all
# four when none is given) that are missing. As root it runs apt-get; otherwise it prints the line to run.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/common.sh"
case "${1:-}" in
    -h | --help)
        say "usage: scripts/install-deps.sh [run] [test] [bench] [fuzz]"
        exit 0
        ;;
esac
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run test bench fuzz)
for g in "${groups[@]}"; do
    grep -q "^$g " "$top/scripts/packages.txt" || die "no such group of packages: $g (run, test, bench, fuzz)"
done
ensurePackages "${groups[@]}"

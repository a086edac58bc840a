#!/usr/bin/env bash
# The scan command's accuracy over 100,000 questions (or $1): sheets printed, rendered, filled by a seeded
# hand and degraded in every way the tests know, read back and compared with the truth. Prints the table
# per kind of degradation. Needs the tests built: ./test.sh (or cmake -DBUILD_TESTING=ON and a build).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$top/build}
MARVENT_SCAN_QUESTIONS=${1:-100000} "$build/marvent_scan_tests" --gtest_filter='ScanAccuracy.*'

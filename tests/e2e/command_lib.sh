# Shared by the end-to-end tests of the commands, sourced with the built binary's path as $1: BIN, a
# scratch folder $work removed at the end, fail, and status (a command's exit status, its output in out
# and err).
set -euo pipefail
BIN=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
status() { set +e; "$@" >out 2>err; echo $?; set -e; }

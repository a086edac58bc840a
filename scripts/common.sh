# Shared by run.sh, test.sh and scripts/install-deps.sh: the package list, the packages' install, the
# one-line steps with their logs, and the ownership of build trees. Sourced; $top is the source tree.

say() { printf '%s\n' "$*"; }
die() { printf 'marvent: %s\n' "$*" >&2; exit 1; }

# packagesOf GROUP...: the packages of those groups in scripts/packages.txt.
packagesOf() {
    local group
    for group in "$@"; do
        awk -v g="$group" '$1 == g { for (i = 2; i <= NF; i++) print $i }' "$top/scripts/packages.txt"
    done
}

missingPackages() {
    local p
    for p in $(packagesOf "$@"); do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || printf '%s\n' "$p"
    done
}

# ensurePackages GROUP...: as root installs what is missing with apt-get; otherwise prints the line to run
# as root and ends the script.
ensurePackages() {
    local missing
    missing=$(missingPackages "$@" | tr '\n' ' ')
    missing=${missing% }
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        local line="apt-get update && apt-get install -y --no-install-recommends $missing"
        {
            say "marvent: these Debian packages are missing: $missing"
            say "Install them as root, then run this again:"
            if command -v sudo >/dev/null; then
                say "  sudo sh -c '$line'"
            else
                say "  su -c '$line'"
            fi
        } >&2
        exit 1
    fi
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/marvent-apt.XXXXXX")
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086  # one word a package
    step "installing packages: $missing" "$log" \
        sh -c "apt-get update && apt-get install -y --no-install-recommends $missing"
    rm -f "$log"
}

# step LABEL LOG COMMAND...: one line for the step on standard error, its time when done; the command's
# output goes to LOG. On failure: its last lines, the path of the whole log, and the end of the script.
step() {
    local label=$1 log=$2 start=$SECONDS
    shift 2
    printf '%s' "$label" >&2
    if "$@" >"$log" 2>&1; then
        printf ' (%d s)\n' $((SECONDS - start)) >&2
        return 0
    fi
    stepFailed "$log" $((SECONDS - start))
}

# stepFailed LOG SECONDS: ends the line of a failed step with its last lines and the log's path.
stepFailed() {
    {
        printf ' failed (%d s); its last lines:\n' "$2"
        tail -n 30 "$1" | sed 's/^/  | /'
        say "the whole output: $1"
    } >&2
    exit 1
}

# asInvokingUser "$0" "$@": a script that root runs through sudo goes on as the user who ran sudo, once
# the packages are in, so that no file of the build belongs to root.
asInvokingUser() {
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        exec runuser -u "$SUDO_USER" -- bash "$@"
    fi
}

# usableBuildTree DIR: DIR can be created, or is there with every file this user's; else says what to do.
usableBuildTree() {
    local dir=$1 me other
    me=$(id -un)
    if [ ! -e "$dir" ]; then
        [ -w "$(dirname "$dir")" ] && return 0
        die "cannot create $dir: $(dirname "$dir") is not writable by $me.
Run this as the owner of the source tree ($(stat -c %U "$(dirname "$dir")")), or from a copy of it of your own."
    fi
    other=$(find "$dir" ! -user "$(id -u)" -print -quit 2>/dev/null || true)
    [ -z "$other" ] && [ -w "$dir" ] && return 0
    [ -n "$other" ] || other=$dir
    local owner
    owner=$(stat -c %U "$other")
    local remove="rm -rf '$dir'"
    if [ "$owner" = root ]; then
        if command -v sudo >/dev/null; then remove="sudo $remove"; else remove="su -c \"$remove\""; fi
    fi
    die "$dir holds files of $owner (such as $other), from a run as $owner; a run as $me cannot use them.
Remove the build tree and run this again:
  $remove
(or run this as $owner)."
}

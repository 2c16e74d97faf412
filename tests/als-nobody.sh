#!/bin/bash
# Runs a test as an unprivileged user. As root, the checks for "access denied" skip
# themselves, because root may read and write anything; this runs them for real.
# Exit 77 (skipped) where no unprivileged user can reach the test executable.
set -u
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
# Group 100 (users) besides its own, as a member of a team: saving a group-shared file must keep
# the group.
als=(setpriv --reuid=65534 --regid=65534 --groups=100)
command -v setpriv >/dev/null || { echo "setpriv missing"; exit 77; }
if ! "${als[@]}" test -x "$1"; then
    echo "uid 65534 cannot reach $1"
    exit 77
fi
cd /tmp && exec "${als[@]}" env HOME=/tmp "$@"

#!/bin/bash
# Runs a test as an unprivileged user. As root, the checks for "access denied" skip
# themselves, because root may read and write anything; this runs them for real.
# Exit 77 (skipped) where no unprivileged user can reach the test executable.
#
# --geteilt: the test gets a folder shared through group 4242, which the user is put in,
# named in VELMORA_GETEILT; in it a file of another user in that group (fremd.cry, 4243:4242
# 0660) and one of the user's own in a group the user is not in (fremde-gruppe.cry,
# 65534:4244 0640). Also a world-writable sticky folder klebrig/ (like /tmp) holding a link
# of user 4243 to the user's own file opfer.txt. Only root can make these; the folder goes
# when the test ends.
set -u
geteilt=
if [ "${1:-}" = --geteilt ]; then
    geteilt=1
    shift
fi
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
# Group 100 (users) besides its own, as a member of a team: saving a group-shared file must keep
# the group.
gruppen=100
if [ -n "$geteilt" ]; then
    gruppen=100,4242
fi
als=(setpriv --reuid=65534 --regid=65534 --groups="$gruppen")
command -v setpriv >/dev/null || { echo "setpriv missing"; exit 77; }
if ! "${als[@]}" test -x "$1"; then
    echo "uid 65534 cannot reach $1"
    exit 77
fi
if [ -z "$geteilt" ]; then
    cd /tmp && exec "${als[@]}" env HOME=/tmp "$@"
fi
ordner=$(mktemp -d /tmp/velmora-geteilt.XXXXXX) || exit 1
trap 'rm -rf "$ordner"' EXIT
chown 0:4242 "$ordner" && chmod 0770 "$ordner" &&
    install -o 4243 -g 4242 -m 0660 /dev/null "$ordner/fremd.cry" &&
    install -o 65534 -g 4244 -m 0640 /dev/null "$ordner/fremde-gruppe.cry" &&
    install -d -o 0 -g 0 -m 1777 "$ordner/klebrig" &&
    printf 'eigen' >"$ordner/opfer.txt" && chown 65534:65534 "$ordner/opfer.txt" &&
    ln -s "$ordner/opfer.txt" "$ordner/klebrig/fremd.txt" &&
    chown -h 4243:4242 "$ordner/klebrig/fremd.txt" || exit 1
cd /tmp && "${als[@]}" env HOME=/tmp VELMORA_GETEILT="$ordner" "$@"

#!/bin/bash
# Runs a command on an X server of its own: xvfb.sh COMMAND... Xvfb picks a free display
# itself and tells its number (-displayfd), so tests started at the same moment never take
# the same one, as `xvfb-run -a` can when two of them look for a free number at once.
set -euo pipefail
ordner=$(mktemp -d)
mkfifo "$ordner/nummer"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ordner/nummer" 2>"$ordner/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$ordner"' EXIT
if ! read -r -t 60 nummer <"$ordner/nummer" || [ -z "$nummer" ]; then
    cat "$ordner/log" >&2
    echo "xvfb.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$nummer"
"$@"

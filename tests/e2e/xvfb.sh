#!/bin/bash
# Runs a command on an X server of its own: xvfb.sh COMMAND... Xvfb picks a free display
# itself and tells its number (-displayfd), so tests started at the same moment never take
# the same one, as `xvfb-run -a` can when two of them look for a free number at once.
set -euo pipefail
ordner=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi; rm -rf "$ordner"' EXIT

# A server of another test that is still shutting down on the same number can keep its socket
# for a moment, and the new one is then out of reach: a server that does not answer within
# 10 s is replaced.
for versuch in 1 2 3; do
    rm -f "$ordner/nummer"
    mkfifo "$ordner/nummer"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ordner/nummer" 2>"$ordner/log" &
    server=$!
    if ! read -r -t 60 nummer <"$ordner/nummer" || [ -z "$nummer" ]; then
        cat "$ordner/log" >&2
        echo "xvfb.sh: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$nummer"
    for ((i = 0; i < 100; i++)); do
        # The server that answers must be ours: one that is going away may still answer on
        # the number for a moment while ours has already given up.
        if xdpyinfo >/dev/null 2>&1 && kill -0 "$server" 2>/dev/null; then
            status=0
            "$@" || status=$?
            if [ "$status" -eq 0 ]; then
                exit 0
            fi
            # A test whose X server went away under it says nothing of the program: it runs
            # once more on a new server, and the log says so.
            if ! kill -0 "$server" 2>/dev/null && [ "$versuch" -lt 3 ]; then
                echo "xvfb.sh: the X server on $DISPLAY ended during the test (attempt $versuch):" >&2
                cat "$ordner/log" >&2
                wait "$server" 2>/dev/null || true
                server=
                continue 2
            fi
            echo "xvfb.sh: the X server on $DISPLAY is $(kill -0 "$server" 2>/dev/null && echo still running || echo gone); its log:" >&2
            cat "$ordner/log" >&2
            exit "$status"
        fi
        sleep 0.1
    done
    echo "xvfb.sh: display $DISPLAY does not answer (attempt $versuch)" >&2
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
done
exit 1

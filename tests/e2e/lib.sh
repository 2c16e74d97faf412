# Shared steps of the end-to-end tests: each test runs under xvfb-run (no window manager),
# starts the real program, drives it with xdotool and reads results from files, the
# clipboard and window names.
set -euo pipefail

: "${VELMORA:?path of the velmora executable}"
ARBEIT=$(mktemp -d)
VELMORA_PID=
trap 'raeume_auf' EXIT

raeume_auf() {
    if [ -n "$VELMORA_PID" ] && kill -0 "$VELMORA_PID" 2>/dev/null; then
        kill "$VELMORA_PID" 2>/dev/null || true
        wait "$VELMORA_PID" 2>/dev/null || true
    fi
    rm -rf "$ARBEIT"
}

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

# warte_auf BESCHREIBUNG BEFEHL...: retries the command for up to 10 s.
warte_auf() {
    local was=$1
    shift
    for _ in $(seq 1 100); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    fehler "timed out waiting for $was"
}

fenster_mit_namen() { # prints the id of the visible window with exactly this name
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

hat_fenster() { [ -n "$(fenster_mit_namen "$1")" ]; }

fenster_von_velmora() { # visible top-level windows of the program
    xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null || true
}

hat_fenster_von_velmora() { [ -n "$(fenster_von_velmora)" ]; }

# Without a window manager the input focus must be given explicitly.
fokussiere() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.2
}

# starte_velmora: starts the program in $ARBEIT and waits for the main window. An about
# window in front of it is confirmed with Return.
starte_velmora() {
    (cd "$ARBEIT" && exec "$VELMORA") &
    VELMORA_PID=$!
    warte_auf "a window of the program" hat_fenster_von_velmora
    if ! hat_fenster Velmora; then
        local info
        info=$(fenster_von_velmora | head -1)
        fokussiere "$info"
        xdotool key Return
    fi
    warte_auf "the main window" hat_fenster Velmora
    HAUPT=$(fenster_mit_namen Velmora)
    fokussiere "$HAUPT"
}

# klicke_auf X Y: a real left click at a position inside the main window.
klicke_in_haupt() {
    xdotool mousemove --window "$HAUPT" "$1" "$2" click 1
    sleep 0.2
}

# The two fields the tests type into, by their place in the main window's client area.
klicke_in_editor() { klicke_in_haupt 100 150; }
klicke_ins_schluesselfeld() { klicke_in_haupt 150 329; }

taste() { xdotool key --delay 40 "$@"; sleep 0.15; }
tippe() { xdotool type --delay 30 "$1"; sleep 0.15; }

# The editor's whole text through the clipboard, as UTF-8 with LF line breaks.
editor_text() {
    klicke_in_editor
    taste ctrl+a ctrl+c
    xclip -o -selection clipboard
}

# Shared steps of the end-to-end tests: each test runs on an Xvfb server of its own (xvfb.sh) (no window manager
# unless it starts one), starts the real program, drives it with xdotool and reads results
# from files, the clipboard, window names and what a screen reader sees.
set -euo pipefail

: "${VELMORA:?path of the velmora executable}"
ARBEIT=$(mktemp -d)
VELMORA_PID=
# Processes the test started besides the program: bus, window manager, compositor.
HELFER=()
trap 'raeume_auf' EXIT

beende() { # PID
    if kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

raeume_auf() {
    if [ -n "$VELMORA_PID" ]; then beende "$VELMORA_PID"; fi
    local i
    for ((i = ${#HELFER[@]} - 1; i >= 0; i--)); do beende "${HELFER[i]}"; done
    rm -rf "$ARBEIT"
}

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

# bis [-t SEKUNDEN] BEFEHL...: retries the command until it succeeds, for up to 10 s (or the
# given time); fails when it never did. The one place a test polls.
bis() {
    local frist=10
    if [ "$1" = -t ]; then
        frist=$2
        shift 2
    fi
    local ende=$((${EPOCHREALTIME/./} + ${frist%.*} * 1000000))
    while true; do
        if "$@" >/dev/null 2>&1; then return 0; fi
        [ "${EPOCHREALTIME/./}" -lt "$ende" ] || return 1
        sleep 0.1
    done
}

# warte_auf BESCHREIBUNG BEFEHL...: waits for the command to succeed, for up to 10 s.
warte_auf() {
    local was=$1
    shift
    bis "$@" || fehler "timed out waiting for $was"
}

fenster_mit_namen() { # prints the id of the visible window with exactly this name
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

hat_fenster() { [ -n "$(fenster_mit_namen "$1")" ]; }

fenster_von_velmora() { # visible top-level windows of the program
    xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null || true
}

hat_fenster_von_velmora() { [ -n "$(fenster_von_velmora)" ]; }

# warte_auf_velmora: waits until the program has handled every key and click sent so far. It
# answers a ping in its event loop after them (Leerlauf.cpp); twice, so that what they left
# queued for the next round of the loop has run too. A window that a key closed is not asked.
warte_auf_velmora() {
    local runde fenster
    for runde in 1 2; do
        while true; do
            fenster=${HAUPT:-}
            if [ -z "$fenster" ] || ! xwininfo -id "$fenster" >/dev/null 2>&1; then
                fenster=$(fenster_von_velmora | head -1)
            fi
            [ -n "$fenster" ] || return 0
            "$LEERLAUF" "$fenster" 10 && break
            xwininfo -id "$fenster" >/dev/null 2>&1 || continue
            fehler "the program did not answer within 10 s (round $runde)"
        done
    done
}

# Without a window manager the input focus must be given explicitly.
fokussiere() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    warte_auf_velmora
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

# starte_velmora_mit DATEI [BEFEHL...]: starts the program in $ARBEIT with DATEI on its command
# line, through BEFEHL if one is given (prlimit and its options, say), confirms the about window
# and waits for the main window that shows the file.
starte_velmora_mit() {
    local datei=$1
    shift
    (cd "$ARBEIT" && exec "$@" "$VELMORA" "$datei") &
    VELMORA_PID=$!
    warte_auf "the about window" hat_fenster "Velmora - Info"
    fokussiere "$(fenster_mit_namen "Velmora - Info")"
    taste Return
    warte_auf "the main window with the file" hat_fenster "Velmora  - ${datei##*/}"
    HAUPT=$(fenster_mit_namen "Velmora  - ${datei##*/}")
    fokussiere "$HAUPT"
}

# gib_schluessel_ein WORT BUCHSTABE: key word and key letter by keyboard alone: Alt+Z reaches
# the key letter, Shift+Tab the key word, Tab the key letter again.
gib_schluessel_ein() {
    taste alt+z
    taste shift+Tab
    tippe "$1"
    taste Tab
    tippe "$2"
}

# klicke_auf X Y: a real left click at a position inside the main window.
klicke_in_haupt() {
    xdotool mousemove --window "$HAUPT" "$1" "$2" click 1
    warte_auf_velmora
}

# The two fields the tests type into, by their place in the main window's client area.
klicke_in_editor() { klicke_in_haupt 100 150; }
klicke_ins_schluesselfeld() { klicke_in_haupt 150 329; }

taste() { xdotool key --delay 40 "$@"; warte_auf_velmora; }
tippe() { xdotool type --delay 30 "$1"; warte_auf_velmora; }

# offenes_menue: the id of the program's open menu: a popup (override-redirect) that is not
# the tooltip window. Its window type cannot tell: a menu shown again says "normal".
offenes_menue() {
    local f
    for f in $(fenster_von_velmora); do
        if [[ $(xwininfo -id "$f" 2>/dev/null) == *"Override Redirect State: yes"* &&
            $(xprop -id "$f" _NET_WM_WINDOW_TYPE 2>/dev/null) != *_NET_WM_WINDOW_TYPE_TOOLTIP* ]]; then
            echo "$f"
            return 0
        fi
    done
    return 1
}

# The editor's whole text through the clipboard, as UTF-8 with LF line breaks.
editor_text() {
    klicke_in_editor
    taste ctrl+a ctrl+c
    xclip -o -selection clipboard
}

# starte_sitzungsbus: a D-Bus session bus of the test's own, with accessibility switched on
# as a screen reader switches it on; programs started afterwards publish their controls
# over AT-SPI.
starte_sitzungsbus() {
    export XDG_RUNTIME_DIR=$ARBEIT/laufzeit
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    local ausgabe
    ausgabe=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$ausgabe")
    HELFER+=("$(sed -n 2p <<<"$ausgabe")")
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null
}

# atspi COMMAND ARGS...: asks the running program through AT-SPI (see atspi.py).
atspi() { "${PYTHON:-/usr/bin/python3}" "$E2E/atspi.py" "$VELMORA_PID" "$@"; }

zeigt_meldung() { atspi meldung 2>/dev/null | grep -xF "$1" >/dev/null; }
keine_meldung() { ! atspi meldung >/dev/null 2>&1; }

# bestaetige_meldungen TEXT...: one message box after the other shows with these texts, and
# OK, pressed through AT-SPI, closes each.
bestaetige_meldungen() {
    local text
    for text in "$@"; do
        warte_auf "the message '$text'" zeigt_meldung "$text"
        atspi druecke "push button" OK
    done
    warte_auf "the last message to close" keine_meldung
}

hat_fenstermanager() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# starte_fenstermanager: openbox with its stock settings on the test's X display.
# An openbox that ends at once is started again: twice in the sanitizer pass one never came
# up, each time as another test's X server was going away (the display number may still reach
# that server for a moment, and openbox then ends with it).
starte_fenstermanager() {
    local versuch pid
    for versuch in 1 2 3; do
        openbox --sm-disable >"$ARBEIT/openbox.log" 2>&1 &
        pid=$!
        HELFER+=("$pid")
        if bis -t 20 hat_fenstermanager; then
            return 0
        fi
        echo "openbox, attempt $versuch: $(kill -0 "$pid" 2>/dev/null && echo running || echo ended)" >&2
        cat "$ARBEIT/openbox.log" >&2
        beende "$pid"
    done
    fehler "timed out waiting for the window manager"
}

# pruefe_textschrift TEXT: TEXT, typed into the editor, is drawn by the text font: the program
# has loaded Liberation Sans and not Symbola, which draws only what the text font lacks (the
# stand-ins for a lone CR or LF). Read from the font files the process has mapped.
pruefe_textschrift() {
    tippe "$1"
    [ "$(editor_text)" = "$1" ] || fehler "the editor holds '$(editor_text)', typed '$1'"
    grep -q '/LiberationSans-Regular\.ttf$' "/proc/$VELMORA_PID/maps" ||
        fehler "Liberation Sans is not loaded: $(grep -oE '/usr/share/fonts/\S+' "/proc/$VELMORA_PID/maps" | sort -u)"
    ! grep -qi '/symbola' "/proc/$VELMORA_PID/maps" ||
        fehler "Symbola drew letters: $(grep -oE '/usr/share/fonts/\S+' "/proc/$VELMORA_PID/maps" | sort -u)"
}

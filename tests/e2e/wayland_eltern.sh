# On Wayland the compositor places windows; it can put a dialog over its window only when told
# which window that is. Every message box and window that the main window opens names it as
# its parent (xdg_toplevel.set_parent), read from the program's own Wayland requests.
# Weston runs in the test's X display (xvfb.sh), so that it has a seat with a keyboard and a
# pointer as on a desktop: the headless back end has none, and Qt 6.4's Wayland input
# context then crashes as soon as a focused line edit draws its cursor (the file dialog's).
source "$E2E/lib.sh"

starte_sitzungsbus
X_ANZEIGE=$DISPLAY
unset DISPLAY
export WAYLAND_DISPLAY=velmora-test
DISPLAY=$X_ANZEIGE weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$ARBEIT/weston.log" 2>&1 &
HELFER+=($!)
warte_auf "the compositor" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"

PROTOKOLL=$ARBEIT/wayland.log
(cd "$ARBEIT" && QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client exec "$VELMORA" 2>"$PROTOKOLL") &
VELMORA_PID=$!

# eltern_von TITLE: the toplevel named as parent of the window last given this title, as
# "xdg_toplevel@N", or nothing.
eltern_von() {
    sed -n 's/.*-> \(xdg_toplevel@[0-9]*\|xdg_surface@[0-9]*\)\.\(get_toplevel(new id \(xdg_toplevel@[0-9]*\))\|set_parent(\(.*\))\|set_title("\(.*\)")\)$/\1 \3|\4|\5/p' \
        "$PROTOKOLL" |
        awk -v titel="$1" '
            { split($0, teil, "|"); split(teil[1], kopf, " ") }
            kopf[2] != "" { eltern[kopf[2]] = ""; next }
            teil[2] != "" { eltern[kopf[1]] = teil[2]; next }
            teil[3] == titel { ergebnis = eltern[kopf[1]] }
            END { print ergebnis }'
}
toplevel_von() { # TITLE: the toplevel last given this title
    sed -n "s/.*-> \\(xdg_toplevel@[0-9]*\\)\\.set_title(\"$1\")\$/\\1/p" "$PROTOKOLL" | tail -1
}
hat_eltern() { [ "$(eltern_von "$1")" = "$HAUPT" ]; }

atspi fenster Info
atspi druecke "push button" Ok
atspi fenster Velmora
HAUPT=$(toplevel_von Velmora)
[ -n "$HAUPT" ] || fehler "no toplevel titled Velmora among the requests"

# A message box (Delete with no file).
atspi druecke "push button" "Datei löschen"
warte_auf "the message" zeigt_meldung "Es ist keine Datei vorhanden!"
warte_auf "the message box's parent" hat_eltern "Fehler!"
atspi druecke "push button" OK
warte_auf "the message to close" keine_meldung

# The about window from the help menu.
atspi druecke "menu item" Info
atspi fenster Info
warte_auf "the about window's parent" hat_eltern "Velmora - Info"
atspi druecke "push button" Ok
atspi kein-fenster Info

# The file dialogs of Open and Save As.
for befehl in "Öffnen..." "Speichern unter..."; do
    atspi druecke "menu item" "$befehl"
    atspi fenster Dateiauswahl
    warte_auf "the file dialog's parent ($befehl)" hat_eltern Dateiauswahl
    atspi druecke "push button" Abbrechen
    atspi kein-fenster Dateiauswahl
done

# The help window.
atspi druecke "menu item" "Inhalt       F1"
atspi fenster "Velmora - Hilfe"
warte_auf "the help window's parent" hat_eltern "Velmora - Hilfe"

kill -0 "$VELMORA_PID" || fehler "the program ended"
echo "e2e_wayland_eltern: ok"

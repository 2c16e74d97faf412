# The program on a Wayland compositor, natively: weston without a screen, no X display at
# all. The about window maps first, OK through the screen reader interface brings up the main
# window, and a command that shows messages works there too; Qt has nothing to warn about.
source "$E2E/lib.sh"

starte_sitzungsbus
unset DISPLAY
export WAYLAND_DISPLAY=velmora-test
weston --backend=headless-backend.so --use-pixman --debug --width=1024 --height=768 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$ARBEIT/weston.log" 2>&1 &
HELFER+=($!)
warte_auf "the compositor" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"

# How many pixels of the compositor's screen have exactly this colour.
bildpunkte() { # RRGGBB
    rm -f "$ARBEIT"/wayland-screenshot*.png
    (cd "$ARBEIT" && weston-screenshooter >/dev/null 2>&1) || return 1
    convert "$ARBEIT"/wayland-screenshot*.png -fill black +opaque "#$1" -fill white -opaque "#$1" \
        -format '%[fx:round(mean*w*h)]' info:
}
zeigt_farbe() { # RRGGBB MINIMUM
    [ "$(bildpunkte "$1")" -ge "$2" ]
}

(cd "$ARBEIT" && QT_QPA_PLATFORM=wayland exec "$VELMORA" 2>"$ARBEIT/velmora.err") &
VELMORA_PID=$!

# The about window: its light grey fills most of its 311 × 241 pixels on the screen.
atspi fenster Info
warte_auf "the about window on the screen" zeigt_farbe C0C0C0 30000
atspi kein-fenster Velmora || fehler "the main window shows before OK"

atspi druecke "push button" Ok
atspi fenster Velmora
atspi kein-fenster Info
# The main window's empty white editor, 521 × 220 pixels, is on the screen.
warte_auf "the main window on the screen" zeigt_farbe FFFFFF 80000

# Encrypting an empty text without a key word: the press comes back at once, and the two
# messages follow one after the other.
atspi druecke "push button" Verschlüsseln
bestaetige_meldungen "Sie müssen eine Datei laden, oder Text eingeben!" \
    "Sie müssen einen Schlüssel eingeben!"
kill -0 "$VELMORA_PID" || fehler "the program ended"

if [ -s "$ARBEIT/velmora.err" ]; then
    fehler "Qt warned on Wayland: $(cat "$ARBEIT/velmora.err")"
fi
echo "e2e_wayland: ok"

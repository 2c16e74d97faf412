# The about window in a real X window: first and alone at start, borderless, centred; Return
# opens the main window; "I&nfo" shows it again, modal, and OK leaves the main window as it was.
source "$E2E/lib.sh"

geometrie() { # ID: prints "X Y WIDTH HEIGHT"
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '$1=="X"||$1=="Y"||$1=="WIDTH"||$1=="HEIGHT" {printf "%s ", $2}'
}

pruefe_zentriert() { # ID DESCRIPTION
    local x y b h sb sh
    read -r x y b h <<<"$(geometrie "$1")"
    read -r sb sh <<<"$(xdotool getdisplaygeometry)"
    local dx=$((2 * x + b - sb)) dy=$((2 * y + h - sh))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
        fehler "$2 is not centred: ${b}x${h} at $x,$y on ${sb}x${sh}"
}

pruefe_info_fenster() { # ID
    local name
    name=$(xdotool getwindowname "$1")
    [ "$name" != Velmora ] || fehler "the about window carries the main window's name"
    read -r _ _ b h <<<"$(geometrie "$1")"
    [ "${b}x${h}" = 311x241 ] || fehler "about window is ${b}x${h}, expected 311x241"
    pruefe_zentriert "$1" "the about window"
    # No decorations asked of a window manager: flags with bit 2, decorations 0.
    local motif
    motif=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r flags _ deko _ <<<"$motif"
    [ $((flags & 2)) -ne 0 ] && [ $((deko)) -eq 0 ] || fehler "about window asks for a border: $motif"
    # Task bars leave out utility windows that belong to another window.
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_UTILITY' ||
        fehler "about window type: $(xprop -id "$1" _NET_WM_WINDOW_TYPE)"
    xprop -id "$1" WM_TRANSIENT_FOR | grep -q 'window id' || fehler "about window is not transient"
}

# Start: one window, the about window.
(cd "$ARBEIT" && exec "$VELMORA") &
VELMORA_PID=$!
warte_auf "a window of the program" hat_fenster_von_velmora
# Once the program answers from its event loop, every window its start showed is mapped.
warte_auf_velmora
FENSTER=$(fenster_von_velmora)
[ "$(wc -l <<<"$FENSTER")" -eq 1 ] || fehler "windows at start: $FENSTER"
! hat_fenster Velmora || fehler "the main window is shown at start"
INFO=$FENSTER
pruefe_info_fenster "$INFO"

# Return presses OK: the about window goes, the main window comes, centred.
fokussiere "$INFO"
taste Return
warte_auf "the main window" hat_fenster Velmora
HAUPT=$(fenster_mit_namen Velmora)
[ "$(fenster_von_velmora)" = "$HAUPT" ] || fehler "windows after OK: $(fenster_von_velmora)"
pruefe_zentriert "$HAUPT" "the main window"
kill -0 "$VELMORA_PID" || fehler "the program ended"

# Some state in the main window, then the window moved away from the centre.
fokussiere "$HAUPT"
klicke_in_editor
tippe "Geheim 42"
klicke_ins_schluesselfeld
tippe "wort"
xdotool windowmove --sync "$HAUPT" 20 30
warte_auf_velmora
LAGE=$(geometrie "$HAUPT")
TEXT=$(editor_text)
[ "$TEXT" = "Geheim 42" ] || fehler "editor text is '$TEXT'"

# Help menu, "I&nfo": the about window again, alone in front, centred on the screen.
fokussiere "$HAUPT"
taste alt+h
taste n
warte_auf "the about window" hat_fenster "Velmora - Info"
INFO=$(fenster_mit_namen "Velmora - Info")
pruefe_info_fenster "$INFO"

# Modal: a click and keys for the main window change nothing.
xdotool mousemove --window "$HAUPT" 100 150 click 1
warte_auf_velmora
tippe "x"
hat_fenster "Velmora - Info" || fehler "the about window went away without OK"

# Alt+O presses OK; the main window is as it was.
fokussiere "$INFO"
taste alt+o
warte_auf "the about window to close" bash -c "! xdotool search --onlyvisible --name '^Velmora - Info\$'"
[ "$(fenster_von_velmora)" = "$HAUPT" ] || fehler "windows after OK: $(fenster_von_velmora)"
[ "$(xdotool getwindowname "$HAUPT")" = Velmora ] || fehler "caption changed"
[ "$(geometrie "$HAUPT")" = "$LAGE" ] || fehler "main window moved: $(geometrie "$HAUPT"), was $LAGE"
TEXT=$(editor_text)
[ "$TEXT" = "Geheim 42" ] || fehler "editor text after the about window is '$TEXT'"
klicke_ins_schluesselfeld
taste ctrl+a ctrl+c
SCHLUESSEL=$(xclip -o -selection clipboard)
[ "$SCHLUESSEL" = WORT ] || fehler "key word after the about window is '$SCHLUESSEL'"

echo "e2e_info: ok"

# The main window under a real window manager (openbox): centred with its frame counted,
# maximised through the window manager's own request the whole window grows, the editor's
# writing and the toolbar pictures with it; restored, it is back at its design size and place.
source "$E2E/lib.sh"

starte_sitzungsbus
starte_fenstermanager
starte_velmora

# The frame the window manager put round a window: "LEFT RIGHT TOP BOTTOM".
rahmen() { # ID
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,
}
hat_rahmen() { [ -n "$(rahmen "$1")" ]; }

# "X Y WIDTH HEIGHT" of the window inside its frame, on the screen.
innen() { # ID
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        /^ *Width/ {b = $2} /^ *Height/ {h = $2}
        END {printf "%d %d %d %d\n", x, y, b, h}'
}

# Twice the distance between the centre of the framed window and the centre of the screen,
# "DX DY"; 2 is one pixel.
abstand_zur_mitte() { # ID
    local x y b h l r o u sb sh
    read -r x y b h <<<"$(innen "$1")"
    read -r l r o u <<<"$(rahmen "$1")"
    read -r sb sh <<<"$(xdotool getdisplaygeometry)"
    echo "$((2 * (x - l) + b + l + r - sb)) $((2 * (y - o) + h + o + u - sh))"
}
ist_zentriert() { # ID
    local dx dy
    read -r dx dy <<<"$(abstand_zur_mitte "$1")"
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
pruefe_zentriert() { # ID DESCRIPTION
    warte_auf "the window manager's frame" hat_rahmen "$1"
    # The window is placed once more after it is framed; give that its moment.
    if ! (warte_auf "centring" ist_zentriert "$1") 2>/dev/null; then
        fehler "$2 is not centred with its frame ($(rahmen "$1")):" \
            "twice the offset is $(abstand_zur_mitte "$1"), inside the frame $(innen "$1")"
    fi
}

zustand() { xprop -id "$HAUPT" _NET_WM_STATE; }
ist_maximiert() {
    zustand | grep -q _NET_WM_STATE_MAXIMIZED_VERT && zustand | grep -q _NET_WM_STATE_MAXIMIZED_HORZ
}
nicht_maximiert() { ! zustand | grep -q _NET_WM_STATE_MAXIMIZED; }

groesse() { atspi lage "$@" | awk '{print $3, $4}'; } # ROLE NAME: "WIDTH HEIGHT"
editor_schrift() { atspi schrift text Textbereich; }
breiter_als() { # ROLE NAME WIDTH HEIGHT: both sides grew past the given ones
    local b h
    read -r b h <<<"$(groesse "$1" "$2")"
    [ "$b" -gt "$3" ] && [ "$h" -gt "$4" ]
}
groesser() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b * 1.2)}'; }

pruefe_zentriert "$HAUPT" "the main window at start"
# The editor's font is read from a run of its text.
klicke_in_editor
tippe "Fenster"
read -r _ _ B0 H0 <<<"$(innen "$HAUPT")"
read -r EB0 EH0 <<<"$(groesse text Textbereich)"
read -r KB0 KH0 <<<"$(groesse "push button" Verschlüsseln)"
S0=$(editor_schrift)

# Minimise and maximise are offered, and the window never gets smaller than designed.
AKTIONEN=$(xprop -id "$HAUPT" _NET_WM_ALLOWED_ACTIONS)
for aktion in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -q "_NET_WM_ACTION_$aktion" <<<"$AKTIONEN" ||
        fehler "the window manager offers no $aktion: $AKTIONEN"
done
xprop -id "$HAUPT" WM_NORMAL_HINTS | grep -q "minimum size: $B0 by $H0" ||
    fehler "smallest size is not the design size ${B0}x$H0: $(xprop -id "$HAUPT" WM_NORMAL_HINTS)"

# Maximised by the window manager.
wmctrl -i -r "$HAUPT" -b add,maximized_vert,maximized_horz
warte_auf "the window manager to maximise the window" ist_maximiert
warte_auf "the editor to grow" breiter_als text Textbereich "$EB0" "$EH0"
warte_auf "the button to grow" breiter_als "push button" Verschlüsseln "$KB0" "$KH0"
read -r _ _ B1 H1 <<<"$(innen "$HAUPT")"
read -r EB1 EH1 <<<"$(groesse text Textbereich)"
# The editor fills as much of the window as before.
awk -v e="$EB1" -v b="$B1" -v e0="$EB0" -v b0="$B0" \
    'BEGIN {d = e / b - e0 / b0; exit !(d < 0.01 && d > -0.01)}' ||
    fehler "editor ${EB1}x$EH1 in a window ${B1}x$H1 (at design size ${EB0}x$EH0 in ${B0}x$H0)"
S1=$(editor_schrift)
groesser "$S1" "$S0" ||
    fehler "editor font stayed at $S1 pt (design size: $S0 pt) in a ${B1}x$H1 window"

# Restored: everything as designed, at the same place.
wmctrl -i -r "$HAUPT" -b remove,maximized_vert,maximized_horz
warte_auf "the window manager to restore the window" nicht_maximiert
design_groesse() { [ "$(innen "$HAUPT" | cut -d' ' -f3-)" = "$B0 $H0" ]; }
warte_auf "the design size ${B0}x$H0 again" design_groesse
editor_wie_anfangs() { [ "$(groesse text Textbereich)" = "$EB0 $EH0" ]; }
warte_auf "the editor's design size ${EB0}x$EH0" editor_wie_anfangs
[ "$(groesse "push button" Verschlüsseln)" = "$KB0 $KH0" ] ||
    fehler "button is $(groesse "push button" Verschlüsseln) after restoring, not $KB0 $KH0"
[ "$(editor_schrift)" = "$S0" ] ||
    fehler "editor font is $(editor_schrift) pt after restoring, not $S0 pt"
pruefe_zentriert "$HAUPT" "the main window after restoring"

# The windows that open over it: the about window (no frame) and the help window, both centred
# over the main window, which is centred on the screen.
atspi druecke "menu item" Info
warte_auf "the about window" hat_fenster "Velmora - Info"
pruefe_zentriert "$(fenster_mit_namen "Velmora - Info")" "the about window"
taste Return
atspi kein-fenster Info
klicke_in_editor
taste F1
warte_auf "the help window" hat_fenster "Velmora - Hilfe"
pruefe_zentriert "$(fenster_mit_namen "Velmora - Hilfe")" "the help window"

echo "e2e_fenstermanager: ok (editor ${EB0}x$EH0 -> ${EB1}x$EH1, font $S0 -> $S1 pt)"

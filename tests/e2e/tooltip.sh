# Rests the real pointer on toolbar buttons: a borderless tooltip window appears 6 px right
# of and 18 px below the pointer without taking the focus, follows to the next button, and
# goes away over the bare window surface.
source "$E2E/lib.sh"
starte_velmora

# The key field gets the focus; keys typed later tell where the focus was.
klicke_ins_schluesselfeld

anzahl_sichtbar() { fenster_von_velmora | wc -l; }
nur_hauptfenster() { [ "$(anzahl_sichtbar)" -eq 1 ]; }

# Bare surface right of the key frame: whatever tooltip the click left goes away.
xdotool mousemove --window "$HAUPT" 500 330
warte_auf "no tooltip over the bare surface" nur_hauptfenster
[ "$(fenster_von_velmora)" = "$HAUPT" ] || fehler "the only visible window is not the main window"

zeiger() { eval "$(xdotool getmouselocation --shell)"; echo "$X $Y"; }
lage() { # absolute left and top of a window
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             END { print x, y }'
}
tippfenster() { fenster_von_velmora | grep -vx "$HAUPT" | head -1 || true; }

# cmdNew lies 6,5 px into the client area below the menu bar and is 33 px square.
xdotool mousemove --window "$HAUPT" 22 45
read -r zx zy < <(zeiger)
beginn=$(date +%s%N)
tipp=
# The idle poll runs once a second: three of them are plenty.
hat_tippfenster() { [ -n "$(tippfenster)" ]; }
bis -t 3 hat_tippfenster || fehler "no tooltip window within 3 s of resting on cmdNew"
tipp=$(tippfenster)
echo "tooltip after $(( ($(date +%s%N) - beginn) / 1000000 )) ms"

read -r tx ty < <(lage "$tipp")
[ "$tx $ty" = "$((zx + 6)) $((zy + 18))" ] ||
    fehler "tooltip at $tx,$ty, pointer at $zx,$zy: expected $((zx + 6)),$((zy + 18))"
info=$(xwininfo -id "$tipp")
grep -q 'Override Redirect State: yes' <<<"$info" || fehler "the tooltip window is managed: $info"
grep -q 'Border width: 0' <<<"$info" || fehler "the tooltip window has a border: $info"
xprop -id "$tipp" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP ||
    fehler "the tooltip window is not of the tooltip type"
breite=$(awk '/^  Width:/ { print $2 }' <<<"$info")
[ "$breite" -gt 10 ] || fehler "the tooltip is only $breite px wide"

# The focus stayed: the window has the X input focus and keys still reach the key field.
[ "$(xdotool getwindowfocus)" = "$HAUPT" ] || fehler "the main window lost the input focus"
tippe "tip"
taste ctrl+a ctrl+c
[ "$(xclip -o -selection clipboard)" = "TIP" ] ||
    fehler "typed keys did not reach the key field: '$(xclip -o -selection clipboard)'"

# Straight onto cmdOpen: the tooltip is laid out anew at the pointer.
xdotool mousemove --window "$HAUPT" 52 42
read -r zx zy < <(zeiger)
am_neuen_ort() { [ "$(lage "$tipp")" = "$((zx + 6)) $((zy + 18))" ]; }
warte_auf "the tooltip beside the pointer on cmdOpen" am_neuen_ort
[ "$(tippfenster)" = "$tipp" ] || fehler "the tooltip is not shown on cmdOpen"

# Bare surface: the tooltip goes, the focus stays.
xdotool mousemove --window "$HAUPT" 500 330
warte_auf "the tooltip to go away" nur_hauptfenster
[ "$(xdotool getwindowfocus)" = "$HAUPT" ] || fehler "the main window lost the input focus"

echo "e2e_tooltip: ok"

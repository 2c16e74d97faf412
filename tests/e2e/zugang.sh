# The program as a screen reader meets it, through AT-SPI in a real X session: the key letter
# is read as a letter, a press of "Verschlüsseln" with an empty text comes back at once and
# the messages follow, and the tooltip window announces itself as a tool tip.
source "$E2E/lib.sh"

starte_sitzungsbus
starte_velmora

# The key letter: its field reads the letter itself, and so does the control that chooses it,
# named after its caption, with no number (the character code) as its value.
BUCHSTABE=$(atspi lies text Schlüsselbuchstabe)
[ "$(sed -n 2p <<<"$BUCHSTABE")" = A ] || fehler "key letter reads as: $BUCHSTABE"
WAHL=$(atspi lies "spin button" Zusatzschlüssel)
[ "$WAHL" = "$(printf 'Zusatzschlüssel\nA\nNone')" ] || fehler "key letter's control reads as: $WAHL"

# Pressing "Verschlüsseln" returns before the message box that it brings is closed; so does
# the menu item.
for ROLLE in "push button" "menu item"; do
    atspi druecke "$ROLLE" Verschlüsseln
    bestaetige_meldungen "Sie müssen eine Datei laden, oder Text eingeben!" \
        "Sie müssen einen Schlüssel eingeben!"
done
atspi fenster Velmora || fehler "the main window went away"

# The pointer on the New button: the tooltip shows as a tool tip named by its text.
xdotool mousemove --window "$HAUPT" 20 40
atspi fenster Neu
atspi baum | grep "^tool tip 'Neu'" >/dev/null || fehler "tooltip window: $(atspi baum | grep -i tip)"

echo "e2e_zugang: ok"

# The key letter by keyboard alone, with real key presses: Tab from the key word, arrow keys,
# a typed letter, and Alt+Z from the editor. What the program shows is read as a screen
# reader reads it; the letter chosen is the one the cipher then uses.
source "$E2E/lib.sh"

starte_sitzungsbus
starte_velmora

buchstabe() { atspi lies "spin button" Zusatzschlüssel | sed -n 2p; }
feld() { atspi lies text Schlüsselbuchstabe | sed -n 2p; }
fokus_ist() { [ "$(atspi fokus)" = "$1" ]; }

klicke_ins_schluesselfeld
tippe k
taste Tab
warte_auf "the focus on the key letter" fokus_ist "spin button: Zusatzschlüssel"

taste Down Down
[ "$(buchstabe)" = C ] || fehler "Down twice from A gave '$(buchstabe)'"
[ "$(feld)" = C ] || fehler "the letter field shows '$(feld)'"

tippe q
[ "$(buchstabe)" = Q ] || fehler "typing q gave '$(buchstabe)'"
taste Up
[ "$(buchstabe)" = P ] || fehler "Up from Q gave '$(buchstabe)'"
taste End Down
[ "$(buchstabe)" = Z ] || fehler "End and Down gave '$(buchstabe)'"
taste Home Up
[ "$(buchstabe)" = A ] || fehler "Home and Up gave '$(buchstabe)'"

# Alt+Z, the caption's mnemonic, brings the focus back from the editor.
klicke_in_editor
tippe "Hallo Welt"
taste alt+z
warte_auf "Alt+Z to reach the key letter" fokus_ist "spin button: Zusatzschlüssel"
tippe q
[ "$(feld)" = Q ] || fehler "the letter field shows '$(feld)' after Alt+Z and q"

# The cipher takes the letter so chosen.
taste ctrl+v
IST=$(editor_text)
if [ -n "${VELMORA_CLI:-}" ] && [ -x "$VELMORA_CLI" ]; then
    ERWARTET=$(printf 'Hallo Welt' | "$VELMORA_CLI" encrypt --key K --letter Q)
    [ "$IST" = "$ERWARTET" ] || fehler "encrypted under K/Q: '$IST', velmora-cli says '$ERWARTET'"
else
    [ "$IST" != "Hallo Welt" ] || fehler "Ctrl+V did not encrypt"
fi

echo "e2e_tastatur: ok"

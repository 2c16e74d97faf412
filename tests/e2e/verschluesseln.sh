# Types a text and a key word with real key presses, encrypts with Ctrl+V in the editor,
# decrypts with Ctrl+E from the key field, and reads the editor text back each time.
source "$E2E/lib.sh"
starte_velmora

# Editor: click into it and type two lines.
klicke_in_editor
tippe "Hallo Welt"
taste Return
tippe "Zeile 2"

# Key word field: typed lower case becomes upper case, digits are refused.
klicke_ins_schluesselfeld
tippe "ke1y"

# Ctrl+V in the editor encrypts instead of pasting.
klicke_in_editor
taste ctrl+v
# Key "KEY" under "A": slots 10, 4, 24, 0. "Hallo Welt\r\nZeile 2" shifted by hand:
#   H+10=R a+4=e l+24=j l+0=l o+10=y, so "Rejly"; ' ' W+24=U e+0=e l+10=v t+4=x CR LF
#   Z+10=J e+4=i i+24=g l+0=l e+10=o ' ' and the digit 2 becomes its table character 0xA8 "¨"
ERWARTET=$(printf 'Rejly Uevx\nJiglo \xc2\xa8')
IST=$(editor_text)
[ "$IST" = "$ERWARTET" ] || fehler "encrypted text is '$IST', expected '$ERWARTET'"

# Ctrl+E from the key field decrypts.
klicke_ins_schluesselfeld
taste ctrl+e
IST=$(editor_text)
[ "$IST" = "$(printf 'Hallo Welt\nZeile 2')" ] || fehler "decrypted text is '$IST'"

# Ctrl+Z gives the encrypted text back: one undo step per transform.
klicke_in_editor
taste ctrl+z
IST=$(editor_text)
[ "$IST" = "$ERWARTET" ] || fehler "undo gave '$IST'"

echo "e2e_verschluesseln: ok"

# A whole session by keyboard alone, under a window manager: the editor has the focus from the
# start; a text is typed, Tab leads to the key word and the key letter, the text is encrypted,
# saved, opened again and decrypted, printed (with no printer installed: into a PDF file named
# in the dialog, after which a message says where it went), and the file deleted. No mouse.
source "$E2E/lib.sh"

starte_sitzungsbus
starte_fenstermanager

fokus_ist() { [ "$(atspi fokus)" = "$1" ]; }
titel_ist() { [ "$(xdotool getwindowname "$HAUPT")" = "$1" ]; }

# Each dialog and message belongs to the main window, so that the window manager keeps it
# over it.
gehoert_zum_hauptfenster() { # TITLE
    local id
    id=$(fenster_mit_namen "$1")
    [ -n "$id" ] || fehler "no window '$1'"
    xprop -id "$id" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$HAUPT")\$" ||
        fehler "'$1' is not transient for the main window: $(xprop -id "$id" WM_TRANSIENT_FOR)"
}

# dialog_waehle TITEL PFAD: in the file dialog of that title (its file name field has the
# focus), types the path and confirms; a completion list that swallows a Return is closed by it.
dialog_waehle() {
    warte_auf "the dialog '$1'" hat_fenster "$1"
    gehoert_zum_hauptfenster "$1"
    taste ctrl+a
    tippe "$2"
    for _ in 1 2 3; do
        taste Return
        for _ in $(seq 1 30); do
            hat_fenster "$1" || return 0
            sleep 0.1
        done
    done
    fehler "the dialog '$1' did not accept '$2'"
}

starte_velmora
warte_auf "the focus in the editor" fokus_ist "text: Textbereich"

# Type, then Tab to the key word and on to the key letter; Shift+Tab leads back.
tippe "Hallo Welt 42"
taste Tab
warte_auf "Tab to reach the key word" fokus_ist "text: Schlüsselwort"
tippe geheim
taste Tab
warte_auf "Tab to reach the key letter" fokus_ist "spin button: Zusatzschlüssel"
tippe k
taste shift+Tab shift+Tab
warte_auf "Shift+Tab back into the editor" fokus_ist "text: Textbereich"
# Letters in the text font: Symbola, the stand-ins' fallback, is not even loaded.
! grep -qi '/symbola' "/proc/$VELMORA_PID/maps" || fehler "Symbola drew the typed letters"

# Encrypt and save as a new file.
taste ctrl+v
taste ctrl+s
dialog_waehle Dateiauswahl "$ARBEIT/geheim.txt"
warte_auf "the saved file" test -s "$ARBEIT/geheim.txt"
if [ -n "${VELMORA_CLI:-}" ] && [ -x "$VELMORA_CLI" ]; then
    printf 'Hallo Welt 42' | "$VELMORA_CLI" encrypt --key GEHEIM --letter K >"$ARBEIT/erwartet.txt"
    printf '\r\n' >>"$ARBEIT/erwartet.txt"
    cmp -s "$ARBEIT/geheim.txt" "$ARBEIT/erwartet.txt" ||
        fehler "saved '$(cat -v "$ARBEIT/geheim.txt")', velmora-cli says '$(cat -v "$ARBEIT/erwartet.txt")'"
fi

# New, then open the file again and decrypt it.
taste ctrl+n
warte_auf "an empty text" titel_ist "Velmora  - Neu.txt"
taste ctrl+o
dialog_waehle Dateiauswahl "$ARBEIT/geheim.txt"
warte_auf "the opened file" titel_ist "Velmora  - geheim.txt"
taste ctrl+e
warte_auf "the focus in the editor" fokus_ist "text: Textbereich"

# Print: no printer here, so a PDF file, named in the dialog; a message says where it went.
if lpstat -a >/dev/null 2>&1 && [ -n "$(lpstat -a 2>/dev/null)" ]; then
    fehler "a printer is installed; this test needs a machine without one"
fi
taste ctrl+d
dialog_waehle "Als PDF-Datei drucken" "$ARBEIT/druck.pdf"
warte_auf "the message naming the PDF" zeigt_meldung "Der Text ist als PDF-Datei gespeichert: $ARBEIT/druck.pdf"
taste Return
warte_auf "the message to close" keine_meldung
[ "$(pdftotext "$ARBEIT/druck.pdf" - | tr -d '\f' | sed '/^$/d')" = "Hallo Welt 42" ] ||
    fehler "the PDF holds: $(pdftotext "$ARBEIT/druck.pdf" -)"

# Delete the file: the question's Yes is its default button.
taste ctrl+l
warte_auf "the delete question" hat_fenster "Achtung!"
gehoert_zum_hauptfenster "Achtung!"
taste Return
warte_auf "the file to go" test ! -e "$ARBEIT/geheim.txt"
warte_auf "the caption without the file" titel_ist "Velmora"

echo "e2e_sitzung: ok"

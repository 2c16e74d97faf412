# Types a text and a key word, encrypts it, saves it through the real file dialog as a
# .cry file and compares its bytes; then New, Open of that file, decrypt, Save As again and
# compare with the original; the dialog's own overwrite question; Delete of the saved file.
source "$E2E/lib.sh"

DIALOG_TITEL=Dateiauswahl

anzahl_fenster() { # number of visible windows with exactly this name
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
kein_fenster() { [ "$(anzahl_fenster "$1")" -eq 0 ]; }
zwei_fenster() { [ "$(anzahl_fenster "$1")" -ge 2 ]; }
ein_fenster() { [ "$(anzahl_fenster "$1")" -eq 1 ]; }
titel() { xdotool getwindowname "$HAUPT"; }

hat_titel() { [ "$(titel)" = "$1" ]; }

pruefe_titel() {
    bis -t 5 hat_titel "$1" || fehler "caption is '$(titel)', expected '$1'"
}

# oeffne_dialog TASTE...: opens the file dialog with the given keys, one after the other,
# and focuses it.
oeffne_dialog() {
    local t
    for t in "$@"; do taste "$t"; done
    warte_auf "the file dialog" hat_fenster "$DIALOG_TITEL"
    DIALOG=$(fenster_mit_namen "$DIALOG_TITEL")
    fokussiere "$DIALOG"
}

# waehle_datei PFAD: types the full path into the dialog's file name field (which has the
# focus when the dialog opens) and confirms. A completion list that swallows the first
# Return is closed by it; the second then confirms.
waehle_datei() {
    taste ctrl+a
    tippe "$1"
    for _ in 1 2 3; do
        taste Return
        bis -t 3 kein_fenster "$DIALOG_TITEL" && break
    done
    kein_fenster "$DIALOG_TITEL" || fehler "the file dialog did not accept '$1'"
    fokussiere "$HAUPT"
}

# Save As from the menu with the keyboard: Alt+D opens "&Datei", "u" is "Speichern &unter...".
speichere_unter() {
    oeffne_dialog alt+d u
    waehle_datei "$1"
}

starte_velmora

# A text of two lines and the key word "KEY" (key letter "A"), encrypted with Ctrl+V.
klicke_in_editor
tippe "Hallo Welt"
taste Return
tippe "Zeile 2"
klicke_ins_schluesselfeld
tippe "key"
klicke_in_editor
taste ctrl+v

# The expected file. "KEY" under "A" shifts by 10, 4, 24, 0 in turn; CR and LF take their
# slots unchanged; the digit 2 becomes the 1252 byte A8; saving appends CR LF:
#   H+10=R a+4=e l+24=j l+0=l o+10=y ' ' W+24=U e+0=e l+10=v t+4=x CR LF
#   Z+10=J e+4=i i+24=g l+0=l e+10=o ' ' 2=A8
printf 'Rejly Uevx\r\nJiglo \xa8\r\n' >"$ARBEIT/erwartet.cry"
if [ -n "${VELMORA_CLI:-}" ] && [ -x "$VELMORA_CLI" ]; then
    printf 'Hallo Welt\r\nZeile 2' | "$VELMORA_CLI" encrypt --key KEY --letter A >"$ARBEIT/cli.cry"
    printf '\r\n' >>"$ARBEIT/cli.cry"
    cmp "$ARBEIT/cli.cry" "$ARBEIT/erwartet.cry" || fehler "velmora-cli disagrees with the worked-out bytes"
fi

speichere_unter "$ARBEIT/geheim.cry"
warte_auf "the saved file" test -f "$ARBEIT/geheim.cry"
cmp "$ARBEIT/geheim.cry" "$ARBEIT/erwartet.cry" || fehler "geheim.cry: $(od -c "$ARBEIT/geheim.cry")"
pruefe_titel "Velmora  - geheim.cry"

# New empties the editor; no file appears for it.
taste ctrl+n
pruefe_titel "Velmora  - Neu.txt"

# Open the saved file and decrypt it.
oeffne_dialog ctrl+o
waehle_datei "$ARBEIT/geheim.cry"
pruefe_titel "Velmora  - geheim.cry"
taste ctrl+e

# Save As again, with a name without extension: the dialog opened on a .cry file, so its
# filter gives ".cry". Two saves, two CR LF.
speichere_unter "$ARBEIT/zurueck"
warte_auf "the second file" test -f "$ARBEIT/zurueck.cry"
printf 'Hallo Welt\r\nZeile 2\r\n\r\n' >"$ARBEIT/original.txt"
cmp "$ARBEIT/zurueck.cry" "$ARBEIT/original.txt" || fehler "zurueck.cry: $(od -c "$ARBEIT/zurueck.cry")"
pruefe_titel "Velmora  - zurueck.cry"

# Save As onto an existing file: the dialog asks first; "Nein" keeps the file, and Escape
# leaves the dialog without saving.
oeffne_dialog alt+d u
taste ctrl+a
tippe "$ARBEIT/geheim.cry"
taste Return
if ! zwei_fenster "$DIALOG_TITEL"; then taste Return; fi
warte_auf "the overwrite question" zwei_fenster "$DIALOG_TITEL"
FRAGE=$(xdotool search --onlyvisible --name "^$DIALOG_TITEL\$" | grep -vx "$DIALOG" | head -1)
fokussiere "$FRAGE"
taste n
warte_auf "the question to close" ein_fenster "$DIALOG_TITEL"
fokussiere "$DIALOG"
taste Escape
warte_auf "the dialog to close" kein_fenster "$DIALOG_TITEL"
fokussiere "$HAUPT"
cmp "$ARBEIT/geheim.cry" "$ARBEIT/erwartet.cry" || fehler "geheim.cry was replaced without consent"
pruefe_titel "Velmora  - zurueck.cry"

# Delete asks about the last saved file and removes it on "Ja".
taste ctrl+l
warte_auf "the delete question" hat_fenster "Achtung!"
fokussiere "$(fenster_mit_namen "Achtung!")"
taste j
warte_auf "the deletion" test ! -e "$ARBEIT/zurueck.cry"
pruefe_titel "Velmora"
[ -f "$ARBEIT/geheim.cry" ] || fehler "geheim.cry went too"

# Nothing was ever written for the new text, neither here nor in the program's folder,
# which is its current directory.
for ordner in "$ARBEIT" "$(dirname "$VELMORA")"; do
    [ ! -e "$ordner/C:\\Neu.txt" ] && [ ! -e "$ordner/Neu.txt" ] || fehler "a file for the new text in $ordner"
done

echo "e2e_dokument: ok"

# A text protected as an OpenPGP file under a window manager, with GnuPG's own passphrase
# window (pinentry-qt) typed into like a user would: Save As under a name ending in .asc,
# a cancelled passphrase that leaves nothing behind, and Save of the protected text. Each
# file must open with `gpg -d`, and no plaintext may reach the disk.
source "$E2E/lib.sh"

: "${PINENTRY_QT:?path of pinentry-qt}"
starte_fenstermanager
export GNUPGHOME=$ARBEIT/gnupg
mkdir -m 700 "$GNUPGHOME"
echo "pinentry-program $PINENTRY_QT" >"$GNUPGHOME/gpg-agent.conf"
# Started by gpg from within the program; killed with the test.
trap 'gpgconf --kill gpg-agent 2>/dev/null || true; raeume_auf' EXIT

PASSPHRASE='Korrekt-Pferd-42'
printf 'Liebes Tagebuch, heute war ein guter Tag.\n' >"$ARBEIT/brief.txt"

starte_velmora_mit brief.txt

pinentry() { xdotool search --onlyvisible --class pinentry 2>/dev/null | head -1; }
hat_pinentry() { [ -n "$(pinentry)" ]; }
ohne_pinentry() { [ -z "$(pinentry)" ]; }

# While GnuPG asks for the passphrase the program waits for it and answers nothing: keys that
# start a save, and keys for the passphrase window, are sent without waiting for the program.
taste_ohne_warten() { xdotool key --delay 40 "$@"; }
tippe_ohne_warten() { xdotool type --delay 30 "$1"; }
fokussiere_pinentry() {
    xdotool windowfocus --sync "$(pinentry)" 2>/dev/null || xdotool windowfocus "$(pinentry)"
}

# speichere_unter NAME: Datei > Speichern unter..., the name typed into the file dialog.
speichere_unter() {
    fokussiere "$HAUPT"
    taste alt+d u
    warte_auf "the file dialog" hat_fenster Dateiauswahl
    fokussiere "$(fenster_mit_namen Dateiauswahl)"
    taste ctrl+a
    tippe "$1"
    taste_ohne_warten Return
}

# gib_passphrase_neu: GnuPG asks for a new passphrase twice, in one window.
gib_passphrase_neu() {
    warte_auf "GnuPG's passphrase window" hat_pinentry
    fokussiere_pinentry
    tippe_ohne_warten "$PASSPHRASE"
    taste_ohne_warten Tab
    tippe_ohne_warten "$PASSPHRASE"
    taste_ohne_warten Return
    warte_auf "the passphrase window to close" ohne_pinentry
}

entschluesselt() { # FILE EXPECTED
    gpg --batch --quiet --pinentry-mode loopback --passphrase "$PASSPHRASE" -d "$1" \
        2>/dev/null | cmp -s - "$2"
}

ohne_klartext() { # no file but the original holds the words
    ! grep -rlF --exclude=brief.txt --exclude='erwartet*' "guter Tag" "$ARBEIT" >/dev/null
}

# Save As .asc: armoured, passphrase from GnuPG's window. The editor holds the file with its
# line break; saving adds one more of the file's kind.
speichere_unter tagebuch.asc
gib_passphrase_neu
warte_auf "the caption of the protected file" hat_fenster "Velmora  - tagebuch.asc"
head -1 "$ARBEIT/tagebuch.asc" | grep -qx -- '-----BEGIN PGP MESSAGE-----' ||
    fehler "tagebuch.asc is not armoured: $(head -c 200 "$ARBEIT/tagebuch.asc")"
printf 'Liebes Tagebuch, heute war ein guter Tag.\n\n' >"$ARBEIT/erwartet1"
entschluesselt "$ARBEIT/tagebuch.asc" "$ARBEIT/erwartet1" || fehler "gpg -d gives another text"
ohne_klartext || fehler "plaintext on disk"

# A cancelled passphrase: no file, no message, the caption stays.
speichere_unter abbruch.gpg
warte_auf "GnuPG's passphrase window" hat_pinentry
fokussiere_pinentry
taste_ohne_warten Escape
warte_auf "the passphrase window to close" ohne_pinentry
warte_auf "the main window again" hat_fenster "Velmora  - tagebuch.asc"
[ ! -e "$ARBEIT/abbruch.gpg" ] || fehler "a cancelled save left abbruch.gpg"
[ "$(fenster_von_velmora | wc -l)" -eq 1 ] || fehler "a window besides the main window shows"

# Save of the protected text: the same way again, armoured, with a new passphrase.
HAUPT=$(fenster_mit_namen "Velmora  - tagebuch.asc")
fokussiere "$HAUPT"
klicke_in_editor
taste ctrl+End
tippe "Noch was."
taste_ohne_warten ctrl+s
gib_passphrase_neu
printf 'Liebes Tagebuch, heute war ein guter Tag.\nNoch was.\n' >"$ARBEIT/erwartet2"
warte_auf "the saved text" entschluesselt "$ARBEIT/tagebuch.asc" "$ARBEIT/erwartet2"
head -1 "$ARBEIT/tagebuch.asc" | grep -qx -- '-----BEGIN PGP MESSAGE-----' ||
    fehler "Save did not keep the armour"
ohne_klartext || fehler "plaintext on disk"

echo "e2e_openpgp: ok"

# A text protected as an OpenPGP file under a window manager, with Velmora's own passphrase
# window typed into like a user would: Save As under a name ending in .asc, then Save and
# Save As under another OpenPGP name, which ask nothing.
# While the passphrase is asked the main window answers the window manager, and the passphrase
# window stands over it. Each file must open with `gpg -d`, and no plaintext may reach the disk.
source "$E2E/lib.sh"

starte_fenstermanager
export GNUPGHOME=$ARBEIT/gnupg
mkdir -m 700 "$GNUPGHOME"
# Started by gpg from within the program; killed with the test.
trap 'gpgconf --kill gpg-agent 2>/dev/null || true; raeume_auf' EXIT

PASSPHRASE='Korrekt-Pferd-42'
printf 'Liebes Tagebuch, heute war ein guter Tag.\n' >"$ARBEIT/brief.txt"

starte_velmora_mit brief.txt

# The passphrase window names the file it asks for.
dialog() { fenster_mit_namen "Passphrase – $1"; }
hat_dialog() { [ -n "$(dialog "$1")" ]; }
ohne_dialog() { [ -z "$(dialog "$1")" ]; }

# While the passphrase window is up, keys go to it; the main window waits for the answer.
taste_ohne_warten() { xdotool key --delay 40 "$@"; }
tippe_ohne_warten() { xdotool type --delay 30 "$1"; }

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

# pruefe_dialog NAME: the passphrase window for NAME is up, transient for the main window,
# and the main window answers a ping meanwhile.
pruefe_dialog() {
    warte_auf "the passphrase window for $1" hat_dialog "$1"
    local d
    d=$(dialog "$1")
    xprop -id "$d" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$HAUPT")" ||
        fehler "the passphrase window is not transient for the main window: $(xprop -id "$d" WM_TRANSIENT_FOR)"
    "$LEERLAUF" "$HAUPT" 5 || fehler "the main window does not answer while the passphrase is asked"
    xdotool windowfocus --sync "$d" 2>/dev/null || xdotool windowfocus "$d"
}

# gib_passphrase NAME [neu]: typed into the window; a new one twice, entry and confirmation.
gib_passphrase() {
    pruefe_dialog "$1"
    tippe_ohne_warten "$PASSPHRASE"
    if [ "${2:-}" = neu ]; then
        taste_ohne_warten Tab
        tippe_ohne_warten "$PASSPHRASE"
    fi
    taste_ohne_warten Return
    warte_auf "the passphrase window to close" ohne_dialog "$1"
}

entschluesselt() { # FILE EXPECTED
    gpg --batch --quiet --pinentry-mode loopback --passphrase "$PASSPHRASE" -d "$1" \
        2>/dev/null | cmp -s - "$2"
}

ohne_klartext() { # no file but the original holds the words
    ! grep -rlF --exclude=brief.txt --exclude='erwartet*' "guter Tag" "$ARBEIT" >/dev/null
}

# Save As .asc: armoured, a new passphrase asked twice. The editor holds the file with its
# line break; saving adds one more of the file's kind.
speichere_unter tagebuch.asc
gib_passphrase tagebuch.asc neu
warte_auf "the caption of the protected file" hat_fenster "Velmora  - tagebuch.asc"
head -1 "$ARBEIT/tagebuch.asc" | grep -qx -- '-----BEGIN PGP MESSAGE-----' ||
    fehler "tagebuch.asc is not armoured: $(head -c 200 "$ARBEIT/tagebuch.asc")"
printf 'Liebes Tagebuch, heute war ein guter Tag.\n\n' >"$ARBEIT/erwartet1"
entschluesselt "$ARBEIT/tagebuch.asc" "$ARBEIT/erwartet1" || fehler "gpg -d gives another text"
ohne_klartext || fehler "plaintext on disk"

# Save of the protected text: the same passphrase again, nothing asked.
HAUPT=$(fenster_mit_namen "Velmora  - tagebuch.asc")
fokussiere "$HAUPT"
klicke_in_editor
taste ctrl+End
tippe "Noch was."
taste ctrl+s
printf 'Liebes Tagebuch, heute war ein guter Tag.\nNoch was.\n' >"$ARBEIT/erwartet2"
warte_auf "the saved text" entschluesselt "$ARBEIT/tagebuch.asc" "$ARBEIT/erwartet2"
hat_dialog tagebuch.asc && fehler "Save asked for a passphrase again"
head -1 "$ARBEIT/tagebuch.asc" | grep -qx -- '-----BEGIN PGP MESSAGE-----' ||
    fehler "Save did not keep the armour"
ohne_klartext || fehler "plaintext on disk"

# Save As under another OpenPGP name: a protected text keeps its passphrase, nothing is asked.
speichere_unter kopie.gpg
warte_auf "the saved copy" entschluesselt "$ARBEIT/kopie.gpg" "$ARBEIT/erwartet2"
warte_auf "the main window again" hat_fenster "Velmora  - kopie.gpg"
[ "$(fenster_von_velmora | wc -l)" -eq 1 ] || fehler "a window besides the main window shows"
ohne_klartext || fehler "plaintext on disk"

echo "e2e_openpgp: ok"

# A text protected as an OpenPGP file under a window manager, with Velmora's own passphrase
# window typed into like a user would: Save As under a name ending in .asc, then Save and
# Save As under another OpenPGP name, which ask nothing, then Open of the protected file and
# Save again.
# While the passphrase is asked the main window answers the window manager, and the passphrase
# window stands over it. Each file must open with `gpg -d`, and no plaintext may reach the disk:
# the program and every gpg it starts run under strace, and no write into any file may carry
# the text.
source "$E2E/lib.sh"

starte_fenstermanager
export GNUPGHOME=$ARBEIT/gnupg
mkdir -m 700 "$GNUPGHOME"
# Started by gpg from within the program; killed with the test.
trap 'gpgconf --kill gpg-agent 2>/dev/null || true; raeume_auf' EXIT

PASSPHRASE='Korrekt-Pferd-42'
printf 'Liebes Tagebuch, heute war ein guter Tag.\n' >"$ARBEIT/brief.txt"

SPUR=$ARBEIT/.spur
mkdir "$SPUR"
# Each thread's calls in a file of its own, so no line is split; buffers in hex, whole.
starte_velmora_mit brief.txt strace -f -ff -qq -y -xx -s 1048576 -e signal=none \
    -e trace=write,pwrite64,writev,pwritev,pwritev2 -o "$SPUR/s"
# The program is strace's child: its windows and its end are the program's own.
STRACE_PID=$VELMORA_PID
VELMORA_PID=$(pgrep -P "$STRACE_PID" -x velmora) || fehler "the traced program is gone"
HELFER+=("$STRACE_PID")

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
    ! grep -rlF --exclude=brief.txt --exclude='erwartet*' --exclude-dir=.spur "guter Tag" \
        "$ARBEIT" >/dev/null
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

# Open of the protected file: its passphrase asked once; then Save asks nothing.
fokussiere "$HAUPT"
taste ctrl+o
warte_auf "the file dialog" hat_fenster Dateiauswahl
fokussiere "$(fenster_mit_namen Dateiauswahl)"
taste ctrl+a
tippe "$ARBEIT/tagebuch.asc"
taste_ohne_warten Return
gib_passphrase tagebuch.asc
warte_auf "the opened protected file" hat_fenster "Velmora  - tagebuch.asc"
HAUPT=$(fenster_mit_namen "Velmora  - tagebuch.asc")
fokussiere "$HAUPT"
klicke_in_editor
taste ctrl+End
tippe "Ende."
taste ctrl+s
printf 'Liebes Tagebuch, heute war ein guter Tag.\nNoch was.\nEnde.\n' >"$ARBEIT/erwartet3"
warte_auf "the saved text" entschluesselt "$ARBEIT/tagebuch.asc" "$ARBEIT/erwartet3"
hat_dialog tagebuch.asc && fehler "Save after Open asked for a passphrase again"
ohne_klartext || fehler "plaintext on disk"

# The trace is complete once strace has ended: the program and the agent gpg started (traced
# as well) must go first.
beende "$VELMORA_PID"
VELMORA_PID=
gpgconf --kill gpg-agent 2>/dev/null || true
strace_beendet() { ! kill -0 "$STRACE_PID" 2>/dev/null; }
warte_auf "strace to end" strace_beendet
python3 - "$SPUR" "$ARBEIT" "guter Tag" "Noch was" "Ende." <<'PY' || fehler "the trace shows plaintext written"
import glob, re, sys

spur, arbeit, *woerter = sys.argv[1:]
woerter = [w.encode() for w in woerter]
# write(12<\x2f...>, "\x2d...", 42): -y names what a descriptor leads to, in hex as the
# buffers are; pipes, sockets and the like are not files on disk.
# A new file not yet linked into its folder is named "(deleted)".
aufruf = re.compile(
    r'^(write|pwrite64|writev|pwritev2?)\((\d+)<((?:\\x[0-9a-f]{2})*)>(?:\(deleted\))?, (.*)')
text = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')


def roh(hex):
    return bytes.fromhex(hex.replace("\\x", ""))


funde, geschuetzt = [], 0
for name in glob.glob(spur + "/s.*"):
    with open(name, errors="replace") as f:
        for zeile in f:
            m = aufruf.match(zeile)
            if not m:
                continue
            pfad = roh(m.group(3)).decode(errors="replace")
            if not pfad.startswith("/") or pfad.startswith("/dev/"):
                continue
            daten = b"".join(roh(t) for t in text.findall(m.group(4)))
            funde += [f"{pfad}: {w.decode()}" for w in woerter if w in daten]
            if pfad.startswith(arbeit) and b"-----BEGIN PGP MESSAGE-----" in daten:
                geschuetzt += 1
print(f"trace: {geschuetzt} writes of ciphertext into the test's folder, {len(funde)} of plaintext")
for f in funde:
    print("  plaintext written:", f)
# Three saves at least: a trace that saw none of them would prove nothing.
sys.exit(1 if funde or geschuetzt < 3 else 0)
PY

echo "e2e_openpgp: ok"

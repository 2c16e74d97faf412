# The real program under a file size limit (ulimit -f, prlimit --fsize): a save that would
# pass the limit fails like a full disk with a message, the window lives on, the old file stays
# whole and nothing is left beside it; once the limit is lifted, the same text saves.
source "$E2E/lib.sh"

: "${VELMORA_CLI:?path of velmora-cli}"
starte_sitzungsbus

# A UTF-8 file of digits: encrypted, every digit becomes a two-byte character, so the text
# grows past the limit only when it is saved.
{
    printf 'Zahlen für Köln\n'
    for _ in $(seq 1 60); do printf '%s\n' 0123456789012345678901234567890123456789; done
} >"$ARBEIT/brief.txt"
cp "$ARBEIT/brief.txt" "$ARBEIT/original.txt"
grenze=$(($(stat -c %s "$ARBEIT/brief.txt") + 1000))

starte_velmora_mit brief.txt prlimit --fsize="$grenze:unlimited"

gib_schluessel_ein GEHEIM k
taste ctrl+v ctrl+s

meldet_speicherplatz() { atspi meldung 2>/dev/null | grep -q "Kein Speicherplatz mehr"; }
warte_auf "the message that the save failed" meldet_speicherplatz
kill -0 "$VELMORA_PID" 2>/dev/null || fehler "the program ended at the file size limit"
cmp -s "$ARBEIT/brief.txt" "$ARBEIT/original.txt" || fehler "the old file was changed"
eintraege=$(cd "$ARBEIT" && ls -A | grep -v '^laufzeit$' | tr '\n' ' ')
[ "$eintraege" = "brief.txt original.txt " ] || fehler "left in the folder: $eintraege"
atspi druecke "push button" OK
warte_auf "the message to close" keine_meldung

# Nothing of the text was lost: with the limit lifted it saves as velmora-cli encrypts it.
prlimit --pid "$VELMORA_PID" --fsize=unlimited:unlimited
fokussiere "$HAUPT"
taste ctrl+s
"$VELMORA_CLI" encrypt --encoding utf-8 --key GEHEIM --letter K "$ARBEIT/original.txt" \
    >"$ARBEIT/erwartet.txt"
printf '\n' >>"$ARBEIT/erwartet.txt"
warte_auf "the encrypted file" cmp -s "$ARBEIT/brief.txt" "$ARBEIT/erwartet.txt"

echo "e2e_dateigrenze: ok"

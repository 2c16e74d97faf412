# A UTF-8 file with LF line ends, as written on Linux, under a window manager, in a dark
# style, by keyboard alone: opened from the command line, encrypted with a key word and key
# letter typed in, saved, then decrypted and saved again. The window's result must be what
# velmora-cli makes of the same characters, and the way back must give the file again.
source "$E2E/lib.sh"

: "${VELMORA_CLI:?path of velmora-cli}"
starte_fenstermanager
export QT_STYLE_OVERRIDE=Adwaita-Dark

# Long enough for the vector kernels, with what they must take apart: umlauts, typographic
# quotes and dashes, digits and digit-table characters (whose lengths change), a character
# beyond the Basic Multilingual Plane, and lines of every length across vector borders.
{
    for i in $(seq 1 12); do
        printf 'Grüße aus Köln – „Zitat %s“, Preis 12,50 € ¤ ß %*s😀\n' "$i" "$i" ""
    done
    printf 'Letzte Zeile ohne Ziffern: Äpfel, Öl, Übermut.\n'
} >"$ARBEIT/brief.txt"
cp "$ARBEIT/brief.txt" "$ARBEIT/original.txt"

starte_velmora_mit brief.txt

gib_schluessel_ein GEHEIM k
taste ctrl+v ctrl+s

# Saving adds one line break of the file's own kind to the editor's text, which holds the
# file as it was, its last line break included.
"$VELMORA_CLI" encrypt --encoding utf-8 --key GEHEIM --letter K "$ARBEIT/original.txt" \
    >"$ARBEIT/erwartet.txt"
printf '\n' >>"$ARBEIT/erwartet.txt"
warte_auf "the encrypted file" cmp -s "$ARBEIT/brief.txt" "$ARBEIT/erwartet.txt"

taste ctrl+e ctrl+s
printf '\n' >>"$ARBEIT/original.txt"
warte_auf "the decrypted file" cmp -s "$ARBEIT/brief.txt" "$ARBEIT/original.txt"

echo "e2e_utf8: ok"

# A lost key found in the window, under a window manager, by keyboard alone: a ciphertext
# opened from the command line, "Schlüssel suchen..." from the File menu by its mnemonic, the
# message answered, the key fields read as a screen reader reads them, the text decrypted and
# saved: the file holds the original text again.
source "$E2E/lib.sh"

: "${VELMORA_CLI:?path of velmora-cli}"
starte_sitzungsbus
starte_fenstermanager

schluesselwort() { atspi lies text Schlüsselwort | sed -n 2p; }
schluesselbuchstabe() { atspi lies text Schlüsselbuchstabe | sed -n 2p; }

# Windows-1252 with LF line breaks, as velmora-cli writes what it is given.
printf '%s\n' \
    "Am Rand des kleinen Dorfes steht eine alte Mühle, die seit vielen Jahren still ist." \
    "Im Sommer wachsen Brennnesseln zwischen den Steinen, und die Kinder erzählen sich, dass" \
    "dort nachts ein Licht brennt. Der Müller ist längst fortgezogen, aber sein Garten blüht" \
    "noch immer, weil die Nachbarin jeden Morgen mit der Gießkanne kommt." |
    iconv -f UTF-8 -t WINDOWS-1252 >"$ARBEIT/original.txt"
"$VELMORA_CLI" encrypt --key WINTER --letter M "$ARBEIT/original.txt" >"$ARBEIT/brief.cry"
cmp -s "$ARBEIT/original.txt" "$ARBEIT/brief.cry" && fehler "velmora-cli did not encrypt"

starte_velmora_mit brief.cry

taste alt+d
warte_auf "the File menu" offenes_menue
taste c
warte_auf "the message of a key found" zeigt_meldung "Der Schlüssel stimmt so gut wie sicher (über 99,99 %)."
taste Return
warte_auf "the message to close" keine_meldung

# The word list holds the key word, so it comes back as it was typed.
[ "$(schluesselwort)" = WINTER ] || fehler "the key word field holds '$(schluesselwort)'"
[ "$(schluesselbuchstabe)" = M ] || fehler "the key letter field holds '$(schluesselbuchstabe)'"

taste ctrl+e ctrl+s
# Saving adds one line break of the file's own kind to the editor's text.
printf '\n' >>"$ARBEIT/original.txt"
warte_auf "the decrypted file" cmp -s "$ARBEIT/brief.cry" "$ARBEIT/original.txt"

echo "e2e_schluesselsuche: ok"

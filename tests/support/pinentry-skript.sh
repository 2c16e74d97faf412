#!/bin/sh
# A pinentry for the tests: speaks as much of the Assuan pinentry protocol as gpg-agent
# uses and answers each passphrase request from "$GNUPGHOME/pinentry-antwort"; without that
# file the user "cancels". Every request is counted in "$GNUPGHOME/pinentry-fragen".
antwort="$GNUPGHOME/pinentry-antwort"
echo "OK Pleased to meet you"
while IFS= read -r zeile; do
    case "$zeile" in
    GETPIN*)
        echo >>"$GNUPGHOME/pinentry-fragen"
        if [ -f "$antwort" ]; then
            # Assuan data lines escape %, CR and LF; the tests use no such characters.
            printf 'D %s\n' "$(cat "$antwort")"
            echo OK
        else
            echo "ERR 83886179 Operation cancelled <Pinentry>"
        fi
        ;;
    BYE*)
        echo OK
        exit 0
        ;;
    *) echo OK ;;
    esac
done

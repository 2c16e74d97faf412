# The man pages render without a groff warning, and each describes exactly the options (and
# velmora-cli(1) the commands) that its program's --help names: one added to a program needs
# its entry in the page, and one taken away leaves none behind.
set -euo pipefail
: "${HANDBUCH:?folder of the configured man pages}" "${VELMORA:?velmora}" "${VELMORA_CLI:?velmora-cli}"

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

for seite in velmora velmora-cli; do
    WARNUNGEN=$(groff -k -man -ww -z "$HANDBUCH/$seite.1" 2>&1)
    [ -z "$WARNUNGEN" ] || fehler "groff warns about $seite(1): $WARNUNGEN"
done

# The entries of a section: the tag line after each .TP, with troff's \- as a plain hyphen.
eintraege() { # PAGE SECTION
    sed 's/\\-/-/g' "$HANDBUCH/$1.1" |
        awk -v name=".SH $2" '/^\.SH / { drin = ($0 == name) } drin && nach_tp { print } { nach_tp = drin && /^\.TP/ }'
}
vergleiche() { # PAGE WHAT IN_HELP IN_PAGE
    local fehlt zuviel
    fehlt=$(comm -23 <(echo "$3") <(echo "$4"))
    zuviel=$(comm -13 <(echo "$3") <(echo "$4"))
    [ -z "$fehlt" ] || fehler "$1(1) lacks the $2 that --help names:" $fehlt
    [ -z "$zuviel" ] || fehler "$1(1) describes $2 that --help does not name:" $zuviel
}
# Options: "-x" and "--name" where a word starts, not the "-cli" inside "velmora-cli".
optionen() { { grep -oE '(^|[][ ,"])--?[a-z][a-z-]*' || true; } | sed 's/^[][ ,"]//' | sort -u; }

for programm in velmora velmora-cli; do
    if [ "$programm" = velmora ]; then aufruf=$VELMORA; else aufruf=$VELMORA_CLI; fi
    HILFE=$(env -u DISPLAY -u WAYLAND_DISPLAY "$aufruf" --help)
    IN_HILFE=$(optionen <<<"$HILFE")
    [ -n "$IN_HILFE" ] || fehler "no option found in $programm --help: $HILFE"
    vergleiche "$programm" options "$IN_HILFE" "$(eintraege "$programm" OPTIONEN | optionen)"
done

# Commands of velmora-cli: the word after "velmora-cli" where a usage line or an example starts
# with it, "a|b" split.
HILFE=$("$VELMORA_CLI" --help)
IN_HILFE=$(grep -oE '^(Aufruf:)?[[:space:]]*velmora-cli [a-z][a-z|-]*' <<<"$HILFE" |
    sed 's/.*velmora-cli //' | tr '|' '\n' | sort -u)
[ -n "$IN_HILFE" ] || fehler "no command found in velmora-cli --help: $HILFE"
vergleiche velmora-cli commands "$IN_HILFE" "$(eintraege velmora-cli BEFEHLE | grep -oE '[a-z][a-z-]*' | sort -u)"

echo "handbuch: ok"

# The man pages render without a groff warning, and velmora-cli(1) describes exactly the
# commands and options that `velmora-cli --help` names: one added to the tool needs its entry
# in the page, and one taken away leaves none behind.
set -euo pipefail
: "${HANDBUCH:?folder of the configured man pages}" "${VELMORA_CLI:?velmora-cli}"

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

for seite in velmora velmora-cli; do
    WARNUNGEN=$(groff -k -man -ww -z "$HANDBUCH/$seite.1" 2>&1)
    [ -z "$WARNUNGEN" ] || fehler "groff warns about $seite(1): $WARNUNGEN"
done

# The entries of a section: the tag line after each .TP, with troff's \- as a plain hyphen.
eintraege() { # SECTION
    sed 's/\\-/-/g' "$HANDBUCH/velmora-cli.1" |
        awk -v name=".SH $1" '/^\.SH / { drin = ($0 == name) } drin && nach_tp { print } { nach_tp = drin && /^\.TP/ }'
}
vergleiche() { # WHAT IN_HELP IN_PAGE
    local fehlt zuviel
    fehlt=$(comm -23 <(echo "$2") <(echo "$3"))
    zuviel=$(comm -13 <(echo "$2") <(echo "$3"))
    [ -z "$fehlt" ] || fehler "velmora-cli(1) lacks the $1 that --help names:" $fehlt
    [ -z "$zuviel" ] || fehler "velmora-cli(1) describes $1 that --help does not name:" $zuviel
}

HILFE=$("$VELMORA_CLI" --help)

# Commands: the word after "velmora-cli" where a usage line or an example starts with it,
# "a|b" split.
BEFEHLE_HILFE=$(grep -oE '^(Aufruf:)?[[:space:]]*velmora-cli [a-z][a-z|-]*' <<<"$HILFE" |
    sed 's/.*velmora-cli //' | tr '|' '\n' | sort -u)
[ -n "$BEFEHLE_HILFE" ] || fehler "no command found in --help: $HILFE"
BEFEHLE_SEITE=$(eintraege BEFEHLE | grep -oE '[a-z][a-z-]*' | sort -u)
vergleiche commands "$BEFEHLE_HILFE" "$BEFEHLE_SEITE"

# Options: "-x" and "--name" where a word starts, not the "-cli" inside "velmora-cli".
OPTIONEN_HILFE=$(grep -oE '(^|[][ ,])--?[a-z][a-z-]*' <<<"$HILFE" | sed 's/^[][ ,]//' | sort -u)
[ -n "$OPTIONEN_HILFE" ] || fehler "no option found in --help: $HILFE"
OPTIONEN_SEITE=$(eintraege OPTIONEN | grep -oE '(^|[ "])--?[a-z][a-z-]*' | sed 's/^[ "]//' | sort -u)
vergleiche options "$OPTIONEN_HILFE" "$OPTIONEN_SEITE"

echo "handbuch: ok"

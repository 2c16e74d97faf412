#!/usr/bin/env bash
# How well `velmora-cli find-key` finds a lost key, on prose that ships in Debian packages and
# that the built-in frequency tables were not counted from (see
# src/core/analyse/zaehle-haeufigkeiten.py): fortune cookies of fortunes-de and fortunes, and
# the German and English manual pages, extracted at run time, never copied into the repository.
#   bench/find-key-bench.sh [keys per length] [seed]
# Prints the share of random keys found exactly at 500 and 200 characters, the share of key
# words from the word lists that come back as typed, and the time of one whole
# `velmora-cli find-key` process on 32 KiB against cat and `velmora-cli decrypt`.
#   bench/find-key-bench.sh --corpus de|en FILE [keys per length] [seed]
# Holds the search against any UTF-8 prose FILE in German (de) or English (en), for text the
# tables were not tuned on (bench/mo-corpus.py prints such text from the installed message
# catalogues): random keys of 1 to 10 letters and key words of 3 to 10 letters from the word
# list at 40 to 500 characters, each figure against its target, texts that no key of ours made
# (random letters, a Vigenère square) with any key reported for them, and the 32 KiB time.
# Needs fortunes-de, fortunes, wngerman and wamerican (apt-get install); bash 5.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
korpusSprache=
korpusDatei=
if [ "${1:-}" = --corpus ]; then
    korpusSprache=${2:?--corpus de|en FILE}
    korpusDatei=${3:?--corpus de|en FILE}
    [ -r "$korpusDatei" ] || { echo "cannot read $korpusDatei" >&2; exit 1; }
    case $korpusSprache in de | en) ;; *) echo "--corpus: de or en, not $korpusSprache" >&2; exit 1 ;; esac
    shift 3
fi
schluessel=${1:-1000}
saat=${2:-20240917}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

fehlt=()
if [ -z "$korpusDatei" ]; then
    [ -f /usr/share/games/fortunes/de/witze ] || fehlt+=(fortunes-de)
    [ -f /usr/share/games/fortunes/cookie ] || fehlt+=(fortunes)
fi
[ -f /usr/share/dict/ngerman ] || fehlt+=(wngerman)
[ -f /usr/share/dict/american-english ] || fehlt+=(wamerican)
if [ ${#fehlt[@]} -gt 0 ]; then
    echo "missing Debian packages: ${fehlt[*]} (apt-get install ${fehlt[*]})" >&2
    exit 1
fi

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target velmora_bench_findkey velmora-cli >/dev/null
treiber="$build/bench/velmora_bench_findkey"
cli="$build/src/cli/velmora-cli"

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/velmora-findkey-bench.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

nach1252() { iconv -f utf-8 -t windows-1252//TRANSLIT -c; }
# col and man read UTF-8 only in a UTF-8 locale: in the C locale col writes every umlaut as the
# letters "\xc3\xa4" and man drops its dots, and the text is no longer the prose it was.
utf8() { LC_ALL=C.UTF-8 "$@"; }

# Prose only: a line stays if at least three quarters of it are letters and blanks, so that
# tables, option lists, code and trace dumps in the pages drop out.
prosa() {
    awk '{ s = $0; n = length(s); k = gsub(/[A-Za-z \t\200-\377]/, "", s)
           if (n == 0 || k >= 0.75 * n) print }'
}

# Fortune files without the "%" separators; the files the tables were counted from stay out,
# and so do the ASCII-art collections.
fortunes() { # folder, files to leave out...
    local ordner=$1 f name
    shift
    for f in "$ordner"/*; do
        name=${f##*/}
        [ -f "$f" ] && [ ! -L "$f" ] || continue
        case $name in *.dat | *.u8 | *ascii* | *art*) continue ;; esac
        [[ " $* " == *" $name "* ]] && continue
        utf8 col -b <"$f" | grep -v '^%$'
    done
}

# Manual pages as a reader sees them, blanks squeezed: column layout is not prose. The 30
# largest pages of a folder give enough text; rendering all of them takes minutes.
handbuch() { # folder with pages
    local seite
    for seite in $(ls -S "$1"/*.gz | sed -n '1,30p'); do
        MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$seite" 2>/dev/null | utf8 col -b
    done | sed -e 's/[[:blank:]]\+/ /g' -e 's/^ //'
}

# Every figure of a corpus run against its target; the lowest over the texts counts.
ziele() {
    awk '
    / random keys: / { l = $2; r[l] = $8; w = $14; sub(/[(]/, "", w)
                       if (!(l in fr) || w > fr[l]) fr[l] = w; n[l] = 1 }
    / word keys: /   { l = $2; k[l] = $8; w = $14; sub(/[(]/, "", w)
                       if (!(l in fw) || w > fw[l]) fw[l] = w; n[l] = 1 }
    / foreign texts: / { l = $2; w = $11; sub(/[(]/, "", w); ff[l] = w }
    function ziel(name, wert, soll) {
        printf "target: %s >= %s %%: %s (%.2f %%)\n", name, soll, (wert >= soll ? "met" : "MISSED"), wert
    }
    END {
        ziel("random keys exact at 200 characters", r[200], 99)
        ziel("random keys exact at 100 characters", r[100], 90)
        ziel("random keys exact at 60 characters", r[60], 60)
        ziel("word keys exact at 60 characters", k[60], 95)
        split("40 60 100 150 200 500", laengen, " ")
        for (i = 1; i in laengen; i++) {
            l = laengen[i]
            if (!(l in n)) continue
            printf "target: wrong key reported as found <= 0.2 %% at %d characters: %s (random %.2f %%, words %.2f %%)\n",
                l, ((fr[l] <= 0.2 && fw[l] <= 0.2) ? "met" : "MISSED"), fr[l], fw[l]
            if (l in ff)
                printf "        texts no key of ours made, at %d characters: wrong key reported %.2f %%\n", l, ff[l]
        }
    }' "$@"
}

if [ -n "$korpusDatei" ]; then
    name=$(basename "$korpusDatei")
    nach1252 <"$korpusDatei" >"$arbeit/$name"
    liste=/usr/share/dict/ngerman
    [ "$korpusSprache" = en ] && liste=/usr/share/dict/american-english
    echo "velmora find-key $(git -C "$root" rev-parse --short HEAD 2>/dev/null || true), seed $saat, $schluessel keys per length and kind"
    printf '%-14s %s bytes of text (%s)\n' "$name" "$(wc -c <"$arbeit/$name")" "$korpusDatei"
    "$treiber" "$arbeit/$name" "$korpusSprache" "$name" "$saat" "$schluessel" 40 60 100 150 200 500 \
        --words "$liste" --foreign | tee "$arbeit/ergebnis"
    ziele "$arbeit/ergebnis"
    head -c 32768 "$arbeit/$name" >"$arbeit/klar"
else
    fortunes /usr/share/games/fortunes/de zitate | prosa | nach1252 >"$arbeit/de-fortunes"
    fortunes /usr/share/games/fortunes people politics science work wisdom literature humorists \
        education | prosa | nach1252 >"$arbeit/en-fortunes"
    korpora=("de-fortunes de" "en-fortunes en")
    if command -v man >/dev/null && [ -d /usr/share/man/de ]; then
        handbuch /usr/share/man/de/man1 | prosa | nach1252 >"$arbeit/de-manpages"
        handbuch /usr/share/man/man1 | prosa | nach1252 >"$arbeit/en-manpages"
        korpora+=("de-manpages de" "en-manpages en")
    fi

    echo "velmora find-key $(git -C "$root" rev-parse --short HEAD 2>/dev/null || true), seed $saat, $schluessel keys per length"
    for k in "${korpora[@]}"; do
        read -r name sprache <<<"$k"
        printf '%-14s %s bytes of text\n' "$name" "$(wc -c <"$arbeit/$name")"
    done
    for k in "${korpora[@]}"; do
        read -r name sprache <<<"$k"
        liste=/usr/share/dict/ngerman
        [ "$sprache" = en ] && liste=/usr/share/dict/american-english
        "$treiber" "$arbeit/$name" "$sprache" "$name" "$saat" "$schluessel" 500 200 --words "$liste"
    done | tee "$arbeit/ergebnis"

    # The lowest rate over the texts, against each target.
    sed -n 's/^[^ ]* *\([0-9]*\) chars, [0-9]* random keys: exact *\([0-9.]*\) %.*/\1 \2/p' \
        "$arbeit/ergebnis" >"$arbeit/raten"
    sed -n 's/.*chars, [0-9]* word keys: .*the original key word and letter *\([0-9.]*\) %.*/\1/p' \
        "$arbeit/ergebnis" >"$arbeit/woerter"
    awk -v woerter="$(sort -n "$arbeit/woerter" | head -1)" '
    { if (!($1 in min) || $2 < min[$1]) { min[$1] = $2 } }
    END {
        printf "target: >= 99 %% at 500 characters: %s (lowest %.2f %%); >= 90 %% at 200 characters: %s (lowest %.2f %%)\n",
            (min[500] >= 99 ? "met" : "MISSED"), min[500], (min[200] >= 90 ? "met" : "MISSED"), min[200]
        printf "target: the original key word >= 95 %% at 500 characters: %s (lowest %.2f %%)\n",
            (woerter >= 95 ? "met" : "MISSED"), woerter
    }' "$arbeit/raten"
    head -c 32768 "$arbeit/de-fortunes" >"$arbeit/klar"
fi

# One whole process on 32 KiB: start, reading, search, word list, report.
"$cli" encrypt --key VERGESSEN --letter Q "$arbeit/klar" "$arbeit/geheim"
"$cli" find-key "$arbeit/geheim" >/dev/null || { echo "find-key found no key on 32 KiB" >&2; exit 1; }

jetzt() { local t=${EPOCHREALTIME//[.,]/}; echo "$t"; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
lauf_cat() { cat "$arbeit/geheim" >/dev/null; }
lauf_decrypt() { "$cli" decrypt --key VERGESSEN --letter Q "$arbeit/geheim" >/dev/null; }
lauf_findkey() { "$cli" find-key "$arbeit/geheim" >/dev/null; }
declare -A zeiten=()
for ((r = 0; r < 30; r++)); do
    for w in cat decrypt findkey; do
        a=$(jetzt)
        "lauf_$w"
        b=$(jetzt)
        zeiten[$w]+="$((b - a)) "
    done
done
# shellcheck disable=SC2086
c=$(median ${zeiten[cat]}) d=$(median ${zeiten[decrypt]}) f=$(median ${zeiten[findkey]})
# CPU time as well: on a busy machine the wall clock also counts waiting for a core.
cpu=$( { TIMEFORMAT='%U %S'; time (for ((r = 0; r < 30; r++)); do lauf_findkey; done); } 2>&1)
last=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
awk -v c="$c" -v d="$d" -v f="$f" -v cpu="$cpu" -v last="$last" 'BEGIN {
    split(cpu, t, " ")
    proz = (t[1] + t[2]) * 1000 / 30
    printf "32 KiB, median of 30 whole processes: cat %.2f ms   velmora-cli decrypt %.2f ms   velmora-cli find-key %.2f ms\n",
        c / 1000, d / 1000, f / 1000
    printf "find-key/cat %.1f   find-key/decrypt %.1f   CPU time (user + system) of one find-key process %.2f ms   load average %s\n",
        f / c, f / d, proz, last
    # On a busy machine the wall clock counts the wait for a core as well; both are given.
    printf "target: <= 50 ms for 32 KiB, whole process: wall clock %s (%.2f ms, %.2f of the target), CPU time %s (%.2f ms, %.2f of the target)\n",
        (f <= 50000 ? "met" : "MISSED"), f / 1000, f / 50000, (proz <= 50 ? "met" : "MISSED"), proz, proz / 50
}'

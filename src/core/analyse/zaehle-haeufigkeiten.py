#!/usr/bin/env python3
"""Counts the letter and character-class frequencies that Sprachmodell.cpp holds.

    zaehle-haeufigkeiten.py de   # prints the German tables
    zaehle-haeufigkeiten.py en   # prints the English tables

The texts are fortune cookies from Debian 12: German from fortunes-de 0.35 (the file
"zitate", quotations), English from fortune-mod 1:1.99.1 (package "fortunes", the files
listed below). Other files of both packages stay unseen by the tables so that
bench/find-key-bench.sh can measure on text the tables were not counted from.
"""
import sys

KORPUS = {
    "de": ["/usr/share/games/fortunes/de/zitate"],
    "en": [
        "/usr/share/games/fortunes/" + n
        for n in ["people", "politics", "science", "work", "wisdom", "literature",
                  "humorists", "education"]
    ],
}

BUCHSTABEN = 26
KLASSEN = 29  # 26 letters, blank, other ASCII, bytes from 0x80


def klasse(b):
    if 65 <= b <= 90:
        return b - 65
    if 97 <= b <= 122:
        return b - 97
    if b in (9, 10, 11, 12, 13, 32):
        return 26
    return 27 if b < 128 else 28


def text(pfad):
    # The files are UTF-8; the cipher sees Windows-1252 bytes. Separator lines go.
    with open(pfad, encoding="utf-8", errors="replace") as f:
        zeilen = [z for z in f.read().split("\n") if z != "%"]
    return "\n".join(zeilen).encode("cp1252", errors="replace")


def main():
    sprache = sys.argv[1]
    einzeln = [0] * BUCHSTABEN
    paare = [[0] * KLASSEN for _ in range(KLASSEN)]
    for pfad in KORPUS[sprache]:
        vorher = 26
        for b in text(pfad):
            k = klasse(b)
            if k < BUCHSTABEN:
                einzeln[k] += 1
            paare[vorher][k] += 1
            vorher = k
    print("    // a to z")
    print("    {" + ", ".join(str(n) for n in einzeln) + "},")
    print("    // rows: the character before (a to z, blank, other ASCII, from 0x80); columns: the next")
    print("    {{")
    for zeile in paare:
        print("        {" + ", ".join(str(n) for n in zeile) + "},")
    print("    }},")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Prints the messages of the installed German translation catalogues as running text, for
bench/find-key-bench.sh --corpus: the German translations (de) or the English originals (en)
of /usr/share/locale/de/LC_MESSAGES/*.mo, one message a paragraph, format directives and
keyboard accelerators taken out. The letter statistics of the key search were counted from
fortune cookies, never from these catalogues, so they are text the search was not tuned to.

    bench/mo-corpus.py de > de-messages.txt
    bench/mo-corpus.py en > en-messages.txt
"""
import glob
import gettext
import re
import sys

DIREKTIVE = re.compile(r"%(\d+\$)?[-+ #0]*\d*(\.\d+)?[hlLqjzt]*[a-zA-Z%]|\{[^}]*\}")


def main():
    sprache = sys.argv[1]
    gesehen = set()
    for pfad in sorted(glob.glob("/usr/share/locale/de/LC_MESSAGES/*.mo")):
        with open(pfad, "rb") as f:
            try:
                katalog = gettext.GNUTranslations(f)._catalog
            except Exception:
                continue
        for original, uebersetzung in katalog.items():
            if isinstance(original, tuple):
                original = original[0]
            if not original:
                continue  # the header
            text = uebersetzung if sprache == "de" else original
            text = DIREKTIVE.sub("", text).replace("_", "").replace("&", "").strip()
            # Messages of a word or two are menu entries, not prose.
            if len(text.split()) < 4 or text in gesehen:
                continue
            gesehen.add(text)
            print(text)
            print()


if __name__ == "__main__":
    main()

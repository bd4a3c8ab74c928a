#!/usr/bin/env python3
"""The texts that quavix-convert must convert as the window does.

    window_cases.py QUAVIX_CONVERT OUT.tsv

Each case is the content of a text file, UTF-8 as editors write it. For each
one OUT.tsv gets a line NAME, TAB, the text that a paste of the file puts into
the window's upper box (hexadecimal bytes of Windows-1252, every line break
CR LF, the file's last line break left out as the end of the text), TAB, and
what quavix-convert prints for the file, without its newline. The window's
tests type the text into the box, press "Générer" and compare.
"""
import subprocess
import sys

NOTES = "1 2#8 3*88 0 5#*88 6#*8 7*8 "
CASES = [
    ("Example", "1 2#8 3*88 0\n"),
    ("OnesOnLines", "1\n" * 200),
    ("OnesOnLinesNoFinalBreak", "1\n" * 199 + "1"),
    ("CrLfLines", "1\r\n" * 200),
    ("Exactly299AndTheFinalBreak", "1" * 299 + "\n"),
    ("Exactly299AndTwoBreaks", "1" * 298 + "\n\n"),
    ("BreakAcrossTheCut", "1" * 298 + "\n2"),
    ("AccentsThenANote", "é" * 150 + "1"),
    ("AccentsBetweenNotes", ("é1 " * 120) + "2"),
    ("Windows1252Letters", "Mélodie « 1 2#8 » ça 3*88 à 4ÿ € 5 " * 12),
    ("LettersOutsideWindows1252", "旋律 1 мелодия 2 " * 30 + "3"),
    ("NotesOnLines", (NOTES + "\n") * 12),
    ("MarksAcrossBreaks", "18\n8 1#\n* 0\n88\n" * 20),
    ("EmptyLines", "\n" * 140 + "1 2 3\n"),
    ("Empty", ""),
]


def pasted(text):
    """The upper box's bytes after pasting the file's text."""
    if text.endswith("\r\n"):
        text = text[:-2]
    elif text.endswith("\n"):
        text = text[:-1]
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    return text.encode("cp1252", errors="replace")


def main():
    convert, out_path = sys.argv[1], sys.argv[2]
    with open(out_path, "w", encoding="ascii") as out:
        for name, text in CASES:
            run = subprocess.run([convert], input=text.encode("utf-8"), capture_output=True,
                                 env={"LC_ALL": "C.UTF-8"}, check=True)
            sendo = run.stdout.decode("ascii")
            assert sendo.endswith("\n"), name
            out.write("%s\t%s\t%s\n" % (name, pasted(text).hex(), sendo[:-1]))


if __name__ == "__main__":
    main()

"""The notes of a converted Sendo text, read here on their own so that the
checks do not lean on the program's note model."""

import re
import sys

_TOKEN = re.compile(r'([248])(?:-|(#?)([a-g])([23])) ')
_SEMITONE = {'c': 0, 'd': 2, 'e': 4, 'f': 5, 'g': 7, 'a': 9, 'b': 11}


def notes(text):
    """Returns (midi, eighths) for each token, midi None for a rest."""
    result = []
    at = 0
    while at < len(text):
        m = _TOKEN.match(text, at)
        if not m:
            raise ValueError('texte Sendo illisible: %r' % text[at:])
        length, sharp, letter, octave = m.groups()
        eighths = 8 // int(length)
        if letter is None:
            result.append((None, eighths))
        else:
            # Sendo a2 is A 880 Hz, MIDI note 81.
            midi = 12 * (int(octave) + 4) + _SEMITONE[letter] + (1 if sharp else 0)
            result.append((midi, eighths))
        at = m.end()
    return result


def hertz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def eighth_seconds(bpm):
    # A quarter lasts 60 / bpm seconds.
    return 30.0 / bpm


def check_main(check, counted):
    """Command line of a reader: FILE BPM SENDO; prints what differs and exits
    1 when anything does."""
    path, bpm, text = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    problems = check(path, bpm, text)
    for p in problems:
        print('FAIL %s: %s' % (path, p))
    print('%s: %d %s, %d difference(s)' % (path, len(notes(text)), counted, len(problems)))
    sys.exit(1 if problems else 0)

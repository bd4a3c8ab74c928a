"""check_wav.py FILE BPM SENDO: reads a WAV file back with Python's own wave
module and measures it against the melody: format, total length, the pitch
of each note from its zero crossings, silence after each note and in rests."""

import sys
import wave
from array import array

import sendo


def crossings(samples):
    """Times (in samples) at which the signal goes up through zero."""
    times = []
    for n in range(1, len(samples)):
        a, b = samples[n - 1], samples[n]
        if a < 0 <= b:
            times.append(n - 1 + (-a) / (b - a))
    return times


def check(path, bpm, text):
    errors = []
    with wave.open(path, 'rb') as w:
        if (w.getnchannels(), w.getsampwidth(), w.getcomptype()) != (1, 2, 'NONE'):
            return ['%s: not 16-bit mono PCM' % path]
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    samples = array('h')
    samples.frombytes(frames)
    if sys.byteorder == 'big':
        samples.byteswap()

    melody = sendo.notes(text)
    eighth = sendo.eighth_seconds(bpm) * rate
    total = sum(e for _, e in melody) * eighth
    if abs(len(samples) - total) > 1:
        errors.append('%d samples instead of %.1f' % (len(samples), total))

    at = 0
    for k, (midi, eighths) in enumerate(melody):
        start, end = round(at * eighth), round((at + eighths) * eighth)
        at += eighths
        part = samples[start:end]
        where = 'note %d' % (k + 1)
        if midi is None:
            if any(part):
                errors.append('%s: the rest is not silent' % where)
            continue
        # The last samples of a note are silent, so that repeats are heard apart.
        tail = part[-int(0.003 * rate):]
        if any(tail):
            errors.append('%s: no silence at the end' % where)
        if max(abs(s) for s in part) < 4000:
            errors.append('%s: too quiet' % where)
        body = part[len(part) // 10:len(part) * 3 // 4]
        ups = crossings(body)
        if len(ups) < 3:
            errors.append('%s: no pitch that can be measured' % where)
            continue
        measured = (len(ups) - 1) / (ups[-1] - ups[0]) * rate
        wanted = sendo.hertz(midi)
        if abs(measured / wanted - 1) > 0.003:
            errors.append('%s: %.2f Hz instead of %.2f' % (where, measured, wanted))
    return errors


if __name__ == '__main__':
    sendo.check_main(check, 'notes measured')

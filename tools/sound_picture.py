#!/usr/bin/env python3
"""Draws a melody as quavix-convert writes it: a piano roll from its MIDI file
above the waveform of its WAV file, into a PNG, with the standard library only.

    quavix-convert --midi=air.mid --wav=air.wav < air.txt
    tools/sound_picture.py air.mid air.wav docs/air.png
"""

import struct
import sys
import wave
import zlib
from array import array

WIDTH = 960
ROLL_TOP, ROW = 12, 9          # the piano roll: one row a semitone
WAVE_HEIGHT = 120
MARGIN = 12

BACKGROUND = (250, 250, 247)
WHITE_ROW, BLACK_ROW = (255, 255, 255), (236, 236, 232)
GRID, BAR = (222, 222, 216), (196, 196, 188)
NOTE, NOTE_EDGE = (52, 120, 196), (24, 70, 130)
WAVE = (214, 96, 48)


def read_midi(path):
    """Notes (key, on tick, off tick) and ticks a quarter of a format 0 file."""
    data = open(path, 'rb').read()
    if data[:4] != b'MThd':
        raise SystemExit('%s: pas un fichier MIDI' % path)
    division = struct.unpack('>H', data[12:14])[0]
    at = 14 + 8
    tick, status, notes, sounding = 0, 0, [], {}
    while at < len(data):
        delta = 0
        while True:
            byte = data[at]
            at += 1
            delta = delta << 7 | byte & 0x7F
            if byte < 0x80:
                break
        tick += delta
        if data[at] == 0xFF:
            length = data[at + 2]
            at += 3 + length
            continue
        if data[at] & 0x80:
            status = data[at]
            at += 1
        kind = status & 0xF0
        if kind in (0x80, 0x90):
            key, velocity = data[at], data[at + 1]
            at += 2
            if kind == 0x90 and velocity:
                sounding[key] = tick
            else:
                notes.append((key, sounding.pop(key), tick))
        else:
            at += 1 if kind in (0xC0, 0xD0) else 2
    return notes, division, tick


def read_wave(path):
    with wave.open(path, 'rb') as w:
        samples = array('h')
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == 'big':
        samples.byteswap()
    return samples


def png(path, pixels, width, height):
    raw = b''.join(b'\0' + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def main(midi_path, wav_path, png_path):
    notes, division, end = read_midi(midi_path)
    samples = read_wave(wav_path)
    low = min(k for k, _, _ in notes) - 2
    high = max(k for k, _, _ in notes) + 2
    rows = high - low + 1
    wave_top = ROLL_TOP + rows * ROW + MARGIN
    height = wave_top + WAVE_HEIGHT + MARGIN
    inner = WIDTH - 2 * MARGIN
    pixels = bytearray(BACKGROUND * (WIDTH * height))

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                pixels[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3] = bytes(colour)

    def x_of(tick):
        return MARGIN + round(tick * inner / end)

    def y_of(key):
        return ROLL_TOP + (high - key) * ROW

    for key in range(low, high + 1):
        black = key % 12 in (1, 3, 6, 8, 10)
        fill(MARGIN, y_of(key), WIDTH - MARGIN, y_of(key) + ROW, BLACK_ROW if black else WHITE_ROW)
    for tick in range(0, end + 1, division):
        fill(x_of(tick), ROLL_TOP, x_of(tick) + 1, ROLL_TOP + rows * ROW,
             BAR if tick % (4 * division) == 0 else GRID)
    for key, on, off in notes:
        fill(x_of(on) + 1, y_of(key), x_of(off) - 1, y_of(key) + ROW, NOTE_EDGE)
        fill(x_of(on) + 2, y_of(key) + 1, x_of(off) - 2, y_of(key) + ROW - 1, NOTE)

    middle = wave_top + WAVE_HEIGHT // 2
    fill(MARGIN, middle, WIDTH - MARGIN, middle + 1, GRID)
    per_column = max(1, len(samples) // inner)
    for column in range(inner):
        part = samples[column * len(samples) // inner:column * len(samples) // inner + per_column]
        if not part:
            continue
        top = middle - round(max(part) * (WAVE_HEIGHT // 2) / 32768)
        bottom = middle - round(min(part) * (WAVE_HEIGHT // 2) / 32768)
        fill(MARGIN + column, top, MARGIN + column + 1, bottom + 1, WAVE)
    png(png_path, pixels, WIDTH, height)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        raise SystemExit('usage: sound_picture.py MIDI WAV PNG')
    main(*sys.argv[1:])

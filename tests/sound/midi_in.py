"""midi_in.py check MIDI_DUMP COMMITTED_DIR | midi_in.py write DIR

check: writes MIDI files with Debian's mido, of notes known in advance (one
track, two tracks, a melody under a bass and a piano, chords, a tempo change, percussion, running status,
format 2, a cut file), checks what midi_dump takes out of them, and that the
copies in COMMITTED_DIR (for the tests of quavix-convert, which also run
under Wine) are the same bytes. write: only writes the files into DIR (the
fuzzer's seeds, or the copies)."""

import os
import subprocess
import sys
import tempfile

import mido


def line(notes, channel=0, tpq=480, off_as_on=False):
    """(tick, message) for (key or None, 32nds) one after the other."""
    out, at = [], 0
    for key, length in notes:
        ticks = length * tpq // 8
        if key is not None:
            out.append((at, mido.Message('note_on', note=key, velocity=90, channel=channel)))
            off = (mido.Message('note_on', note=key, velocity=0, channel=channel) if off_as_on
                   else mido.Message('note_off', note=key, velocity=64, channel=channel))
            out.append((at + ticks, off))
        at += ticks
    return out


def chords(chords_, tpq):
    out, at = [], 0
    for keys, length in chords_:
        ticks = length * tpq // 8
        out += [(at, mido.Message('note_on', note=k, velocity=90)) for k in keys]
        out += [(at + ticks, mido.Message('note_off', note=k)) for k in keys]
        at += ticks
    return out


def track(timed, *meta):
    """A track of the meta messages at 0, then the timed messages in order."""
    t = mido.MidiTrack(list(meta))
    at = 0
    # Offs before ons at the same tick, each kind in its order.
    timed = sorted(timed, key=lambda e: (e[0], 0 if e[1].type == 'note_off' or
                                         (e[1].type == 'note_on' and e[1].velocity == 0) else 1))
    for tick, msg in timed:
        t.append(msg.copy(time=tick - at))
        at = tick
    return t


def name(text):
    return mido.MetaMessage('track_name', name=text)


def tempo(bpm, time=0):
    return mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=time)


def files():
    """(file name, MidiFile)"""
    one = mido.MidiFile(type=0, ticks_per_beat=480)
    one.tracks.append(track(line([(72, 8), (74, 4), (None, 4), (76, 16), (66, 12), (67, 2),
                                  (69, 1), (71, 32), (64, 14), (None, 48), (60, 56)]),
                            name('One'), tempo(100)))
    yield 'one_track.mid', one

    two = mido.MidiFile(type=1, ticks_per_beat=96)
    two.tracks.append(mido.MidiTrack([name('Duet'), tempo(90)]))
    two.tracks.append(track(line([(48, 16), (43, 16)], channel=1, tpq=96), name('Bass')))
    two.tracks.append(track(line([(76, 8), (79, 8), (84, 16)], tpq=96), name('Tune')))
    yield 'two_tracks.mid', two

    # A bass, then a piano's chords above the melody, then the melody: the
    # third track, one note at a time, above the bass.
    band = mido.MidiFile(type=1, ticks_per_beat=96)
    band.tracks.append(track(line([(36, 16), (43, 16), (41, 16), (36, 16)], channel=1, tpq=96),
                             name('Bass'), tempo(100)))
    band.tracks.append(track(chords([((72, 76, 79), 16), ((74, 77, 81), 16), ((72, 77, 81), 16),
                                     ((71, 74, 79), 16)], 96), name('Piano')))
    band.tracks.append(track(line([(67, 8), (69, 8), (71, 8), (72, 8), (74, 16), (72, 16)],
                                  channel=2, tpq=96), name('Flute')))
    yield 'band.mid', band

    chord = mido.MidiFile(type=0, ticks_per_beat=480)
    chord.tracks.append(track(chords([((60, 64, 67), 16), ((72, 65, 69), 16), ((74, 67, 71), 16),
                                      ((72,), 32)], 480)))
    yield 'chords.mid', chord

    change = mido.MidiFile(type=1, ticks_per_beat=480)
    change.tracks.append(mido.MidiTrack([tempo(120), tempo(60, time=1920)]))
    change.tracks.append(track(line([(k, 8) for k in (60, 62, 64, 65, 67, 69, 71, 72)])))
    yield 'tempo_change.mid', change

    drums = mido.MidiFile(type=0, ticks_per_beat=96)
    beat = line([(36 if k % 2 == 0 else 42, 4) for k in range(8)], channel=9, tpq=96)
    tune = line([(None, 8), (67, 8), (69, 8), (71, 8)], tpq=96)
    drums.tracks.append(track(beat + tune))
    yield 'percussion.mid', drums

    running = mido.MidiFile(type=0, ticks_per_beat=240)
    running.tracks.append(track(line([(69, 4), (71, 4), (73, 8)], tpq=240, off_as_on=True),
                                mido.Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01])))
    yield 'running_status.mid', running

    songs = mido.MidiFile(type=2, ticks_per_beat=96)
    songs.tracks.append(track(line([(60, 8)], tpq=96)))
    yield 'format_2.mid', songs


# (file, arguments of midi_dump, parts of the lines it must print)
CASES = [
    ('one_track.mid', [], ['status 0 track 1 channel 1 tempo 100 changes 0 overlapped 0 '
                           'shortened 0 moved 0 long 0', 'name One',
                           'notes 4c2 8d2 8- 2e2 4.#f1 16g1 32a1 1b1 4..e1 1- 2- 1..c1', 'left']),
    ('two_tracks.mid', [], ['status 0 track 3 channel 1 tempo 90', 'name Duet',
                            'notes 4e2 4g2 2c3', 'left 2/2/2']),
    ('band.mid', [], ['status 0 track 3 channel 3 tempo 100', 'name Bass',
                      'notes 4g1 4a1 4b1 4c2 2d2 2c2', 'left 1/2/4 2/1/12']),
    ('band.mid', ['parts'], ['1 2 4 36 43', '2 1 12 71 81', '3 3 6 67 74']),
    ('two_tracks.mid', ['3', '0', 'highest'], ['name Duet', 'notes 4e2 4g2 2c3', 'left 2/2/2']),
    ('two_tracks.mid', ['parts'], ['2 2 2 43 48', '3 1 3 76 84']),
    ('chords.mid', [], ['status 0 track 1 channel 1 tempo 120 changes 0 overlapped 6 shortened 0',
                        'notes 2g1 2c2 2d2 1c2']),
    ('chords.mid', ['0', '0', 'lowest'], ['overlapped 6', 'notes 2c1 2f1 2g1 1c2']),
    ('chords.mid', ['0', '0', 'latest'], ['overlapped 6', 'notes 2g1 2a1 2b1 1c2']),
    ('tempo_change.mid', [], ['tempo 120 changes 1 ', 'notes 4c1 4d1 4e1 4f1 4g1 4a1 4b1 4c2']),
    ('percussion.mid', [], ['track 1 channel 1 ', 'notes 4- 4g1 4a1 4b1', 'left 1/10/8']),
    ('percussion.mid', ['0', '10', 'highest'],
     ['channel 10 ', 'notes 8c-1 8#f-1 8c-1 8#f-1 8c-1 8#f-1 8c-1 8#f-1', 'left 1/1/3']),
    ('running_status.mid', [], ['notes 8a1 8b1 4#c2']),
    ('format_2.mid', [], ['at 8 2']),
]


def main(command, *args):
    if command == 'write':
        for file_name, midi in files():
            midi.save(os.path.join(args[0], file_name))
        return 0
    dump, committed = args
    with tempfile.TemporaryDirectory() as tmp:
        failures = checked = 0
        for file_name, midi in files():
            midi.save(os.path.join(tmp, file_name))
            with open(os.path.join(tmp, file_name), 'rb') as made, \
                    open(os.path.join(committed, file_name), 'rb') as kept:
                checked += 1
                if made.read() != kept.read():
                    print('FAIL %s: the copy in %s differs from what mido writes' % (file_name, committed))
                    failures += 1
        # mido wrote running status: fewer status bytes than note events.
        with open(os.path.join(tmp, 'running_status.mid'), 'rb') as f:
            data = f.read()
        if data.count(b'\x90') >= 6:
            print('FAIL running_status.mid: no running status')
            failures += 1
        # A file cut short: refused where it ends.
        with open(os.path.join(tmp, 'cut.mid'), 'wb') as f:
            f.write(data[:-5])
        CASES.append(('cut.mid', [], ['at %d ' % (len(data) - 5)]))
        for file_name, args, wanted in CASES:
            run = subprocess.run([dump, os.path.join(tmp, file_name)] + args,
                                 capture_output=True, text=True)
            out = run.stdout
            for w in wanted:
                checked += 1
                if not any(w in l for l in out.splitlines()):
                    print('FAIL %s %s: %r missing from\n%s' % (file_name, args, w, out))
                    failures += 1
        print('%d passed, %d failed' % (checked - failures, failures))
        return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))

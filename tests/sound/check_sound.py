"""check_sound.py QUAVIX_CONVERT: has quavix-convert play melodies into WAV
and MIDI files at several tempos, and reads them back with check_wav (the
wave module) and check_midi (mido)."""

import os
import subprocess
import sys
import tempfile

import check_midi
import check_wav

MELODIES = [
    # Every note, plain, sharp, high and sharp high, with rests of each length.
    '1 2 3 4 5 6 7 0 1# 2# 3# 4# 5# 6# 7# 08 1* 2* 3* 4* 5* 6* 7* 088 1#* 2#* 3#* 4#* 5#* 6#* 7#*',
    # Each length, repeated notes, and rests at both ends.
    '088 18 18 188 188 1 1 6*8 6*8 0 2#*88 2#*88 08 0',
    '1 2#8 3*88 0 5#*88 6#*8 7*8',
]
TEMPOS = [125, 25, 63, 200, 900]


def main(convert):
    failures = checked = 0
    with tempfile.TemporaryDirectory() as tmp:
        wav, mid = os.path.join(tmp, 'air.wav'), os.path.join(tmp, 'air.mid')
        for melody in MELODIES:
            for bpm in TEMPOS:
                run = subprocess.run([convert, '--tempo=%d' % bpm, '--wav=' + wav, '--midi=' + mid],
                                     input=melody.encode(), capture_output=True)
                where = '%r at %d' % (melody, bpm)
                if run.returncode != 0 or run.stderr:
                    print('FAIL %s: exit code %d, %s' % (where, run.returncode, run.stderr.decode()))
                    failures += 1
                    continue
                sendo = run.stdout.decode('ascii').rstrip('\n')
                for kind, problems in (('WAV', check_wav.check(wav, bpm, sendo)),
                                       ('MIDI', check_midi.check(mid, bpm, sendo))):
                    for p in problems:
                        print('FAIL %s %s: %s' % (kind, where, p))
                    failures += len(problems)
                checked += 1
    print('%d melodies played, read back as WAV and MIDI, %d difference(s)' % (checked, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

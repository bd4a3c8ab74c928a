"""check_midi.py FILE BPM SENDO: reads a MIDI file back with mido and checks
it against the melody: one track of format 0, the tempo, each note's number,
start and end, rests as time, and the total length."""

import mido

import sendo


def check(path, bpm, text):
    errors = []
    mid = mido.MidiFile(path)
    if mid.type != 0 or len(mid.tracks) != 1:
        return ['type %d with %d tracks instead of one track of type 0' % (mid.type, len(mid.tracks))]
    per_eighth = mid.ticks_per_beat // 2
    tempos = []
    played = []  # (note, on tick, off tick)
    sounding = {}
    tick = 0
    for msg in mid.tracks[0]:
        tick += msg.time
        if msg.type == 'set_tempo':
            tempos.append((tick, msg.tempo))
        elif msg.type == 'note_on' and msg.velocity > 0:
            sounding[msg.note] = tick
        elif msg.type in ('note_off', 'note_on'):
            played.append((msg.note, sounding.pop(msg.note), tick))
        elif msg.type == 'end_of_track':
            end = tick
    if len(tempos) != 1 or tempos[0][0] != 0 or abs(tempos[0][1] - mido.bpm2tempo(bpm)) > 1:
        errors.append('tempo %s instead of %d' % (tempos, mido.bpm2tempo(bpm)))

    wanted = []
    at = 0
    for midi, eighths in sendo.notes(text):
        if midi is not None:
            wanted.append((midi, at * per_eighth, (at + eighths) * per_eighth))
        at += eighths
    if played != wanted:
        errors.append('notes %s instead of %s' % (played, wanted))
    if end != at * per_eighth:
        errors.append('end at tick %d instead of %d' % (end, at * per_eighth))
    seconds = at * sendo.eighth_seconds(bpm)
    if abs(mid.length - seconds) > 0.001:
        errors.append('%.4f s instead of %.4f' % (mid.length, seconds))
    return errors


if __name__ == '__main__':
    sendo.check_main(check, 'notes and rests read by mido')

// quavix-convert's MIDI input (--from=midi) in the user's words: why a file
// could not be read or holds no melody, what was left out, cut or moved to
// take one line out of it, and --list-tracks.
#pragma once

#include <string>
#include <string_view>

#include "melody/session.h"
#include "notation/midi_voice.h"
#include "notation/text_error.h"

namespace quavix {

// Reports why the MIDI file `input` could not be read, naming the byte
// where it went wrong. False when `error` is not one of a MIDI file.
bool ReportMidiError(const char* input, const TextError& error);

// Reports that the MIDI file `input` holds no melody where it was asked for.
void ReportMidiNoMelody(const char* input, const MidiNoMelody& none);

// Warns of what it took to take the melody out of the MIDI file `input`:
// the tracks and channels left out, the notes hidden or cut by the voice,
// the notes moved, the silences cut and the tempo changes not followed.
void ReportMidiTaken(const char* input, const MidiTaken& taken);

// The lines of --list-tracks for the MIDI file `bytes` of the input `input`:
// one a track and channel with notes, with the track's name, its notes and
// their range as MIDI users name notes (C4 is middle C, 60) beside their
// numbers, each line after `prefix`; the part that `choice` takes is marked.
// A file that cannot be read is reported as ReportMidiError does, and gives
// false; so does a file without notes.
bool MidiTrackList(const char* input, std::string_view bytes, std::string_view prefix,
                   std::string* lines, const MidiChoice& choice = {});

}  // namespace quavix

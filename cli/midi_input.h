// quavix-convert's --list-tracks of a MIDI file (--from=midi); what a MIDI
// file's reading says is in melody/words.h.
#pragma once

#include <string>
#include <string_view>

#include "melody/session.h"
#include "notation/midi_voice.h"
#include "notation/text_error.h"

namespace quavix {

// The lines of --list-tracks for the MIDI file `bytes` of the input `input`:
// one a track and channel with notes, with the track's name, its notes and
// their range as MIDI users name notes (C4 is middle C, 60) beside their
// numbers, each line after `prefix`; the part that `choice` takes is marked.
// A file that cannot be read is reported (MidiErrorSaid), and gives false;
// so does a file without notes.
bool MidiTrackList(const char* input, std::string_view bytes, std::string_view prefix,
                   std::string* lines, const MidiChoice& choice = {});

}  // namespace quavix

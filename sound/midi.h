// Melodies as Standard MIDI Files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/note.h"

namespace quavix {

constexpr int kMidiTicksPerQuarter = 480;

// The whole file: format 0, one track named `name`, with the tempo, then each
// note on for its full length on channel 1; rests are time between notes.
// Each note starts on the MIDI tick nearest to where it falls from the
// start; the notes above what a file holds (g6) sound in the octave below.
std::string MidiBytes(const std::vector<Note>& notes, int bpm, std::string_view name);

}  // namespace quavix

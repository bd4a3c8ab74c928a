// Standard MIDI Files read into their tracks' notes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/text_error.h"

namespace quavix {

// The longest file ReadMidi reads: 16 MiB, many times a long piece with all
// its parts, and more than the MIDI file of the longest melody that any
// other notation's reader gives (kImportMaxChars notes of the Nokia
// Composer's keys, 9 bytes each, about 9 MiB), so that what quavix-convert
// writes with --midi is read back; it writes no longer file. What it holds
// in memory stays a small multiple of it.
constexpr std::size_t kMidiMaxBytes = std::size_t{16} << 20;

// The MIDI channel of drums and percussion, counted from 1.
constexpr int kMidiPercussionChannel = 10;

// One note as a track plays it.
struct MidiNote {
  // Its note on and its note off (or the end of its track), in ticks from
  // the start of the track.
  std::int64_t start = 0;
  std::int64_t end = 0;
  // The MIDI note number, 0 to 127; 69 is A 440 Hz.
  int key = 60;
  // The channel, 1 to 16 as people count them.
  int channel = 1;

  friend bool operator==(const MidiNote&, const MidiNote&) = default;
};

// A track of the file.
struct MidiTrack {
  // Its first track name (meta event 3), as written; empty when it has none.
  std::string name;
  // In the order of their note on events, so by start.
  std::vector<MidiNote> notes;
  // The tick of its end of track event, or of its last event without one.
  std::int64_t end = 0;
};

// A tempo event.
struct MidiTempo {
  std::int64_t tick = 0;
  // Microseconds a quarter, 1 to 16777215.
  std::uint32_t microseconds = 500000;
  // The track it is in, counted from 1.
  int track = 1;
};

// What a Standard MIDI File holds of its melodies.
struct MidiFile {
  // 0 (one track) or 1 (tracks played together).
  int format = 0;
  // Ticks a quarter.
  int division = 480;
  std::vector<MidiTrack> tracks;
  // Every tempo event of every track, earliest first (in the order of the
  // tracks when at the same tick).
  std::vector<MidiTempo> tempos;
  // Tempo events left out of `tempos`: of 0 microseconds a quarter, or of
  // fewer than 3 bytes.
  int tempos_without_tempo = 0;
  // The first time signature, numerator over denominator; 4/4 when none.
  int beats = 4;
  int beat_unit = 4;
};

// A file as read, or why and where it could not be read.
struct MidiReadResult {
  MidiFile file;  // empty when `error` is set
  TextError error;
  // True when the file was read whole.
  bool ok() const { return error.ok(); }
};

// Reads a Standard MIDI File of format 0 or 1 with its division in ticks a
// quarter. Running status is followed (also after meta events, as players
// do); system exclusive messages and meta events other than the track name,
// the tempo and the time signature are skipped, and so are chunks other than
// MTrk and bytes after a track's end. A note on of velocity 0 is a note off;
// a note on of a key that still sounds on its channel ends it first. Notes
// still on at the end of a track end there. Format 2, a division in SMPTE
// frames, and a truncated or malformed file give an error with the byte
// offset where the file went wrong.
MidiReadResult ReadMidi(std::string_view bytes);

}  // namespace quavix

// One line of notes out of a MIDI file's tracks, in the lengths that the
// ringtone notations write.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "notation/note.h"
#include "notation/text_error.h"
#include "notation/midi_reader.h"

namespace quavix {

// The quarters a minute of a file without a tempo event.
constexpr int kMidiDefaultTempo = 120;

// The longest silence a melody keeps before, between or after its notes, in
// 32nds: four wholes. Longer ones are cut to it.
constexpr int kMidiLongestRest = 4 * 32;

// The notes of one channel in one track, for a user to pick from.
struct MidiPart {
  int track = 1;    // counted from 1
  int channel = 1;  // 1 to 16
  int notes = 0;
  // The lowest and the highest MIDI note number.
  int lowest = 0;
  int highest = 0;
  // The notes that sound alone, no other note of the channel in the track
  // sounding with them at any time; and the sum of the note numbers, for
  // their mean.
  int alone = 0;
  std::int64_t keys = 0;
};

// Each channel with notes in each track, in the order of the tracks, then of
// the channels.
std::vector<MidiPart> MidiParts(const MidiFile& file);

// Whether the track name `name` says it holds the melody: it holds
// "melod" (melody, Melodie, melodia), "lead", "vocal", "voice", "solo" or
// "tune", in any case.
bool IsMelodyName(std::string_view name);

// Which note of several that overlap the line keeps.
enum class MidiVoice {
  kHighest,  // the highest: a melody is usually the top line
  kLowest,   // the lowest: a bass line
  kLatest,   // the one that started last, each note cut by the next
};

// Which notes of the file make the melody.
struct MidiChoice {
  // The track, counted from 1, or 0: the track whose notes on the channel
  // (on any channel but percussion when `channel` is 0 too) most likely make
  // the melody, as MelodyPart chooses it.
  int track = 0;
  // The channel, 1 to 16, or 0: with a track, the first channel of the track
  // with notes, percussion only when the track has no other; without one,
  // the channel MelodyPart chooses.
  int channel = 0;
  MidiVoice voice = MidiVoice::kHighest;
};

// The part of `parts` (MidiParts of `file`) that `choice` takes, or nullptr
// when it takes none. With a track, its first channel with notes (that of
// `choice` when it names one), percussion only when it is all the track has
// or the channel named. Without one, of the parts on the channel named (on
// any channel but percussion when none is), the most likely melody: those
// whose track name IsMelodyName when there are any; of them, those with at
// least a quarter as many notes as the one with most; of those, the ones
// whose notes sound alone more often than not, if any; and of these the one
// whose notes are highest on average, the first of them on a tie.
const MidiPart* MelodyPart(const MidiFile& file, const std::vector<MidiPart>& parts,
                           const MidiChoice& choice);

// Notes left out of the melody: `notes` of the channel of the track.
struct MidiLeftOut {
  int track = 1;
  int channel = 1;
  int notes = 0;
};

// A melody taken from a MIDI file, and what it took.
struct MidiMelody {
  // Why there is no melody.
  enum class Status {
    kOk,
    kNoNotes,         // the file holds no note: a melody of its silence
    kNoTrack,         // no track `track` in the file
    kNoNotesThere,    // the track or channel chosen holds no note
    kOnlyPercussion,  // notes on the percussion channel only
  };
  Status status = Status::kOk;
  // The tune: its name that of the first track (of the chosen one when the
  // first has none), its tempo from the file's first tempo event
  // (kMidiDefaultTempo when none); notes from a whole to a 32nd with up to
  // 2 dots, rests plain, no triplets.
  Tune tune;
  // The track and channel the notes were taken from (0 when none).
  int track = 0;
  int channel = 0;
  // Notes of the other tracks and channels, in the order of MidiParts.
  std::vector<MidiLeftOut> left_out;
  // Notes of the chosen channel that another note hid whole, and notes cut
  // short by the next one.
  int overlapped = 0;
  int shortened = 0;
  // Notes whose start or end moved by more than a 64th to fall on a length
  // that the notations write.
  int moved = 0;
  // Silences cut to kMidiLongestRest.
  int long_rests = 0;
  // Tempo events after the first that set another tempo; the melody keeps
  // the first one throughout.
  int tempo_changes = 0;
  // Tempo events that give no tempo (MidiFile::tempos_without_tempo), left
  // out.
  int tempos_without_tempo = 0;
  // True when there is a melody (perhaps without notes).
  bool ok() const { return status == Status::kOk || status == Status::kNoNotes; }
};

// The melody of `file` as `choice` picks it: one line of the notes of one
// channel of one track, each start and end brought to the nearest 32nd, each
// note given the nearest length that fits before the next one, the rest of
// the time, from the start of the track to its end, made rests (four wholes
// at most for each silence).
MidiMelody MidiToTune(const MidiFile& file, const MidiChoice& choice);

// What ReadMidiMelody makes of a file: the melody, or why there is none.
struct MidiRead {
  // The file could not be read: where and why (`melody` is empty).
  TextError error;
  // The melody and what it took, when the file was read.
  MidiMelody melody;
  // The tracks of the file.
  std::size_t tracks = 0;
  // True when there is a melody (perhaps of silence only).
  bool ok() const { return error.ok() && melody.ok(); }
};

// Reads the MIDI file `bytes` and takes its melody as `choice` picks it.
MidiRead ReadMidiMelody(std::string_view bytes, const MidiChoice& choice);

// ReadMidiMelody with the choice by default, as the table of notations reads
// a file: the tune, or a TextError (kMidiNoMelody at offset 0 when the file
// was read but holds no melody to take by default: percussion only).
TuneRead ReadMidiTune(std::string_view bytes);

// The note of MIDI number `key` (0 to 127) at `length`, in the octaves of
// the note model: 81 is a2, 72 c2.
Note NoteOfKey(int key, int length, int dots);

namespace internal {

// Lengths in 32nds as one note can hold them: 1 to 56 (a double-dotted
// whole), the nearest to `want` that is not over `room` (at least 1);
// fewer dots when two are as near. Sets `*length` and `*dots`.
int NearestLength(std::int64_t want, std::int64_t room, int* length, int* dots);

}  // namespace internal

}  // namespace quavix

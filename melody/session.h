// A conversion session, the same for every front end: a melody read in one
// notation, brought to what its player plays, given a tempo and a name, and
// written in another notation; with what happened on the way as data, for
// the front end to say in its own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "melody/fit.h"
#include "notation/midi_voice.h"
#include "notation/notations.h"
#include "notation/note.h"
#include "notation/profile_check.h"
#include "notation/text_error.h"
#include "notation/transpose.h"

namespace quavix {

// The tempo used when none is asked for: one of RTTTL's standard tempos, so
// that strict players take the line as it is.
constexpr int kDefaultTempo = 125;
// The tempos a melody is played or written at, in quarters a minute.
constexpr int kMinTempo = 25;
constexpr int kMaxTempo = 900;

// The most semitones a melody is moved by either way (--transpose): ten
// octaves and a half, as far as a MIDI note goes.
constexpr int kMaxTranspose = 127;
// The most octaves (--octave) either way.
constexpr int kMaxOctaves = 10;

// Whether a melody may be played or written at `bpm` quarters a minute.
constexpr bool IsTempo(int bpm) {
  return bpm >= kMinTempo && bpm <= kMaxTempo;
}

// What the session is asked for beside the melody.
struct SessionOptions {
  // The tempo asked for; 0 for the melody's own (brought into kMinTempo to
  // kMaxTempo), or kDefaultTempo when it has none.
  int tempo = 0;
  // The name asked for; empty for the melody's own, or else the name of
  // `file`.
  std::string_view name;
  // The name of the input's file, without its directories; empty when the
  // melody has no file (standard input, a text box).
  std::string_view file;
  // The melody's whole length in characters, as the reader of its notation
  // counts them against NotationRow::max_input; 0 for the size of the input
  // in bytes.
  std::uint64_t length = 0;
  // Whether the melody is played as well (a sound file): its tempo then
  // matters whatever the output notation, and SessionResult::sound holds
  // its notes as a sound file plays them (FitTargetFor(nullptr, phone)).
  bool sound = false;
  // Whether the text in the output notation is wanted. When false (a sound
  // alone), nothing is written, and what the outcomes say of the fit is
  // what the sound's fit changed.
  bool text = true;
  // Semitones to move the whole melody by before it is fitted (--transpose,
  // --octave).
  int semitones = 0;
  // How notes outside the octaves come in: each alone (what the fit does),
  // or the whole melody first by the octaves that bring most of them in.
  OctaveFit octaves = OctaveFit::kFold;
  // The phone the melody is made for, or nullptr: it is fitted to what the
  // phone plays as well as to what the output holds (FitTargetFor), the
  // notes past what it holds are cut from the end, its tempo is the nearest the phone plays, its
  // name is cut to the phone's length, and a text in the phone's own notation is cut to the
  // characters or bytes the phone takes.
  const Profile* phone = nullptr;
  // The pin of the buzzer for a notation that names one (NotationRow::
  // write_for_pin, --pin); -1 for its own default.
  int pin = -1;
  // For a MIDI file: the track, the channel and the voice the melody is
  // taken from.
  MidiChoice midi;
};

// The input could not be read: where, and why.
struct ReadFailed {
  TextError error;
};

// The input is longer than the reader of its notation takes.
struct InputTooLong {
  std::uint64_t length;  // characters, as SessionOptions::length counts them
  std::size_t max;
  bool bytes = false;  // bytes of a file (NotationRow::binary), not characters
};

// The melody was taken out of a MIDI file: from where, and what was left
// out, cut, moved or not followed on the way (`melody` without its notes).
struct MidiTaken {
  MidiMelody melody;
  MidiVoice voice;
};

// A MIDI file was read but holds no melody where SessionOptions::midi takes
// it (`status` says why).
struct MidiNoMelody {
  MidiMelody::Status status;
  MidiChoice choice;
  std::size_t tracks;  // in the file
};

// Notes were changed to fit the target (FitTargetFor): the counts of Fit,
// the notes it cut aside (PhoneCut says them).
struct FitChanged {
  FitCounts counts;
  // For a notation read from a whole input (NotationRow::several_lines or
  // binary), where the first note changed is written, in bytes from the
  // start of the input, and whether they are a file's bytes rather than a
  // text's; kNoOffset when the reader does not say, or for a notation of
  // one melody a line.
  std::size_t offset = kNoOffset;
  bool bytes = false;
};

// The melody's own tempo was outside kMinTempo to kMaxTempo.
struct TempoBrought {
  int own;
  int used;
};

// The output is longer than its player reads (the keypad text longer than
// the window).
struct OutputTooLong {
  std::size_t chars;
  std::size_t max;
};

// The melody has no note and the output notation cannot say so: the output
// is empty.
struct NoNotes {};

// The whole melody was moved by octaves (OctaveFit::kShift): `shift` tells
// by how many, and how many notes are then inside the octaves and outside.
struct OctavesShifted {
  OctaveShift shift;
};

// Notes were cut from the end for the phone `phone`: `dropped` of them.
// When `text` is false the phone holds at most `max` notes and the melody
// had `size`; otherwise its text in the phone's notation took `size`
// characters (`bytes`: bytes) where the phone takes `max`.
struct PhoneCut {
  std::string_view phone;
  int dropped;
  std::size_t size;
  std::size_t max;
  bool text;
  bool bytes;
};

// The name asked for or the melody's own, `given`, is written `written`, as
// the output notation writes names (NotationRow::written_name).
struct NameChanged {
  std::string given;
  std::string written;
};

// The tempo `own` was brought to `used`, the nearest the phone plays.
struct PhoneTempo {
  std::string_view phone;
  int own;
  int used;
};

// The name, of `length` characters, was cut to the `max` the phone takes.
struct PhoneName {
  std::string_view phone;
  std::size_t length;
  std::size_t max;
};

// The output notation writes only some tempos: `own` is written as `used`,
// the nearest of them.
struct TempoWritten {
  int own;
  int used;
};

// The reader left something out, or read it one way of several.
struct Remarked {
  ReadRemark remark;
};

// The output notation cannot hold the melody even brought to it (more notes
// than a ringing tone holds): nothing is written, and the melody counts as
// not converted.
struct WriteFailed {
  std::size_t notes;  // the melody's notes and rests
};

// One thing that happened, in the order it happened.
using Outcome =
    std::variant<ReadFailed, InputTooLong, Remarked, FitChanged, TempoBrought, OutputTooLong,
                 NoNotes, OctavesShifted, PhoneCut, PhoneTempo, PhoneName, MidiTaken, MidiNoMelody,
                 WriteFailed, TempoWritten, NameChanged>;

// The handlers of a std::visit of an Outcome, one for each kind: with no
// default among them, a new kind does not compile until every front end
// says it (`std::visit(Overloaded{[](const ReadFailed&) {...}, ...}, o)`).
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// What the session gives.
struct SessionResult {
  // False when the input could not be read (a ReadFailed or InputTooLong
  // outcome): nothing else is set.
  bool read = false;
  // False when the melody read could not be written (a WriteFailed
  // outcome): `output` is empty.
  bool written = true;
  // The melody in the output notation.
  std::string output;
  // The melody as written: its notes brought to the target, the name and
  // the tempo chosen for it. Without SessionOptions::text, its notes are
  // those of `sound`.
  Tune tune;
  // With SessionOptions::sound: the notes as a sound file plays them, each
  // lasting what the melody's note lasts (only a phone's limits, or an
  // octave beyond the model's, change them).
  std::vector<Note> sound;
  // The tempo the sound is played at: the tempo chosen, before the output
  // notation's nearest step (TempoWritten).
  int sound_tempo = 0;
  // The name and the tempo that the input gave itself: empty and 0 when it
  // gave none.
  std::string own_name;
  int own_tempo = 0;
  std::vector<Outcome> outcomes;
};

// Reads `input` in `from`, moves it by options.semitones and, with
// OctaveFit::kShift, by the octaves that bring most of its notes into the
// target's octaves, fits it to the target that FitTargetFor(&to,
// options.phone) chooses (cutting what the phone does not hold), chooses its
// tempo and name, and writes it in `to`. The tempo is options.tempo, or the
// melody's own brought into range (a TempoBrought outcome when that changed
// it) where it matters (a notation with a tempo, or a sound), or
// kDefaultTempo. The name is options.name, or the melody's own, or the
// name of options.file, as NameWrittenIn writes it in `to` (a NameChanged
// outcome when that changed a name given).
SessionResult RunSession(std::string_view input, const NotationRow& from, const NotationRow& to,
                         const SessionOptions& options);

}  // namespace quavix

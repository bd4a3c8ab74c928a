// What --check says of a melody: every problem with its place in the text,
// as data that a front end words.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "notation/fit.h"
#include "notation/keypad_check.h"
#include "notation/note.h"
#include "notation/profile.h"
#include "notation/profile_check.h"

namespace quavix {

// One problem of a melody, and where it is.
struct MelodyProblem {
  enum class Kind {
    // What the keypad conversion does silently (KeypadFinding::Kind).
    kSwallowed,  // `token` right after the note `after` is dropped as its separator
    kSkipped,    // `token` is skipped
    kCut,        // the text goes on past the `limit` characters that are converted
    // What the profile does not take (ProfileProblem::Kind); `fitted` is
    // what the melody is brought to when it is made for the profile.
    kTooManyNotes,  // `value` notes, `limit` the most; `fitted` notes dropped
    kLength,        // length `value`; `fitted` the nearest the profile plays
    kDots,          // `value` dots, `limit` the most; `fitted` the dots kept
    kTriplet,       // one of a triplet; played at its plain length
    kOctave,        // octave `value` (after kShift's) outside `limit` to `limit2`;
                    // `fitted` the octave it is played in
    kTempo,         // tempo `value`; `fitted` the nearest the profile plays
    kName,          // a name of `value` characters, `limit` the most
    // The text once written in the profile's notation is too long: `value`
    // characters or bytes, `limit` the most; `fitted` notes dropped from the
    // end to bring it in.
    kTooManyChars,
    kTooManyBytes,
    // With OctaveFit::kShift, the whole melody moved by `value` octaves, so
    // that `limit` notes of `limit2` are inside the profile's octaves.
    kShift,
    // An RTTTL note whose dot comes after its octave (`token`, "c6."),
    // where the profile reads a dot only before it: it would be written so.
    kDotAfterOctave,
    // The melody's own tempo `value` outside `limit` to `limit2`: `fitted`
    // is the one the conversion uses.
    kTempoRange,
    // A note of `value` hertz (rounded) in octaves the profile plays but
    // below or above the frequencies it plays, `limit` the lowest or the
    // highest of them; `fitted` the octaves it would move by (up when more
    // than 0).
    kFrequency,
    // The name `after` would be written `written`, as the output notation
    // writes names.
    kNameWritten,
    // The tempo `value` would be written as `fitted`, the nearest that the
    // output notation writes.
    kTempoWritten,
  };
  Kind kind = Kind::kSkipped;
  // Where it is: line and column from 1, the column in bytes of its line,
  // and the offset in bytes. A problem of the whole melody is at its start.
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t offset = 0;
  // What is written there (the key or keys, the note); empty for a problem
  // of the whole melody.
  std::string token;
  // For kSwallowed: the note or rest that the key follows, as written.
  std::string after;
  // For kNameWritten: the name as it would be written.
  std::string written;
  int value = 0;
  int limit = 0;
  int limit2 = 0;
  int fitted = 0;
};

// A problem of the whole melody, at no place of its text.
MelodyProblem WholeProblem(MelodyProblem::Kind kind, int value, int limit, int limit2, int fitted);

// A keypad check (CheckKeypad) as problems; `converted` is how many
// characters a pass converts (kMelodyMaxChars), for kCut.
std::vector<MelodyProblem> KeypadProblems(const KeypadCheck& check, int converted);

// The problems of `tune` against `profile`, with what FitToProfile would
// make of each (`octaves` as it would fit them), in the order of their
// places. `tune` was read from
// `text`, its note i starting at byte `offsets[i]`; each problem of a note
// is placed there, with the note as written (up to the next note, a space,
// a comma or a line break); without offsets, at the start of the text.
std::vector<MelodyProblem> ProfileProblems(std::string_view text, const Tune& tune,
                                           std::span<const std::size_t> offsets,
                                           const Profile& profile, OctaveFit octaves);

// The problems of `notes` (the melody as read, moved by the semitones
// asked for) brought to `target`, as a conversion session brings them
// (melody/session.h: with OctaveFit::kShift the whole melody first moved by
// the octaves that bring most of its kept notes into the target's): a
// problem for each note that Fit changes, with what it makes of it, the
// notes cut from the end, the shift; each placed as ProfileProblems places
// them. A note brought into the target's octaves is said against them; one
// moved otherwise, for its pitch (the target's lowest or highest note), in
// hertz, against `player`'s frequencies too where it names them. No problem exactly when Fit
// changes no note and no shift moves the melody.
std::vector<MelodyProblem> FitProblems(std::string_view text, const std::vector<Note>& notes,
                                       std::span<const std::size_t> offsets,
                                       const FitTarget& target, OctaveFit octaves,
                                       const Profile& player);

// The RTTTL notes of `text` written with their dot after the octave ("c6."),
// each placed as ProfileProblems places them, when `profile` reads a dot
// only before the octave; none otherwise.
std::vector<MelodyProblem> DotProblems(std::string_view text, const Tune& tune,
                                       std::span<const std::size_t> offsets,
                                       const Profile& profile);

// Puts `problems` in the order of their places, the whole melody's first;
// problems at one place keep their order.
void SortProblems(std::vector<MelodyProblem>* problems);

}  // namespace quavix

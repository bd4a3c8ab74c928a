// A tune against a profile: what the phone or player would not take, and
// the tune brought to what it takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "notation/fit.h"
#include "notation/note.h"
#include "notation/profile.h"

namespace quavix {

// One thing of a tune that a profile does not take.
struct ProfileProblem {
  enum class Kind {
    kTooManyNotes,  // `value` notes and rests, `limit` the most it takes
    kLength,        // a note of length `value` (a whole note divided by it)
    kDots,          // a note with `value` dots, `limit` the most it plays
    kTriplet,       // a note of a triplet, which it does not play
    kOctave,        // a note in octave `value`, outside `limit` to `limit2`
    kTempo,         // tempo `value`; `limit` the nearest that it plays
    kName,          // a name of `value` characters, `limit` the most it takes
  };
  Kind kind = Kind::kLength;
  // The note it concerns, an index into the tune's notes (for
  // kTooManyNotes the first that does not fit); kWholeTune for the tempo and
  // the name.
  std::size_t note = 0;
  int value = 0;
  int limit = 0;
  int limit2 = 0;
};

// ProfileProblem::note of a problem of the whole tune.
constexpr std::size_t kWholeTune = static_cast<std::size_t>(-1);

// Every problem of `tune` against `profile`, the notes' in the order of the
// notes, then the tempo's and the name's. A tune without a tempo (0) or a
// name has no problem of them. The size of the tune's text, in characters
// or bytes, depends on its notation and is not looked at here.
std::vector<ProfileProblem> CheckAgainstProfile(const Tune& tune, const Profile& profile);

// How an octave that a profile does not play is brought into it.
enum class OctaveFit {
  kFold,   // each note alone, to the nearer end of the profile's octaves
  kShift,  // the whole tune by BestOctaveShift's octaves, then each note left outside folded
};

// A tune that the profile takes, and what it took.
struct ProfileFit {
  Tune tune;
  // What Fit changed of the notes, the notes cut from the end included.
  FitCounts counts;
  // For each note of `tune`, the index of the note it came from.
  std::vector<std::size_t> sources;
  int shift = 0;  // octaves the whole tune was moved by (OctaveFit::kShift)
  int tempo = 0;  // the tempo before, when it had to change; otherwise 0
  int name = 0;   // the name's length before, when it was cut; otherwise 0
};

// `tune` brought to `profile`: with OctaveFit::kShift first moved by the
// octaves that bring most of the notes it keeps into its octaves, then
// fitted to FitTargetOf(profile) (each length the nearest it plays, dots and
// triplets it does not play left out, each octave folded in, the notes past
// its most cut from the end), the tempo the nearest it plays, the name cut to its length (in
// characters, notation/name.h). Letters, sharps and rests stay. The size of the
// text in characters or bytes is the writer's to fit.
ProfileFit FitToProfile(const Tune& tune, const Profile& profile, OctaveFit octaves);

}  // namespace quavix

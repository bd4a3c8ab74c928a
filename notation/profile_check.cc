/*
 * Holds a tune against a profile in two ways: one function lists everything the profile refuses,
 * the other returns an adjusted copy. Both leave the given tune untouched and apply a limit only
 * where the profile states one, seen from a number above 0, a named source, or the Plays helpers,
 * which accept everything when the profile is silent. Fitting has a fixed order: the octave shift,
 * then Fit on the shifted notes, then the tempo and the name.
 */
#include "notation/profile_check.h"

#include <algorithm>
#include <cmath>

#include "notation/name.h"
#include "notation/transpose.h"

namespace quavix {

std::vector<ProfileProblem> CheckAgainstProfile(const Tune& tune, const Profile& profile) {
  std::vector<ProfileProblem> problems;
  auto add = [&](ProfileProblem::Kind kind, std::size_t note, int value, int limit, int limit2) {
    ProfileProblem problem;
    problem.kind = kind;
    problem.note = note;
    problem.value = value;
    problem.limit = limit;
    problem.limit2 = limit2;
    problems.push_back(problem);
  };
  const std::size_t count = tune.notes.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Note& note = tune.notes[i];
    // Equality instead of "at least" reports this once, at the first note past the limit, while
    // later notes still get their own checks: 51 notes against 50 give one problem at index 50
    // with value 51.
    if (profile.max_notes > 0 && i == static_cast<std::size_t>(profile.max_notes)) {
      add(ProfileProblem::Kind::kTooManyNotes, i, static_cast<int>(count), profile.max_notes, 0);
    }
    if (!PlaysLength(profile, note.length)) {
      add(ProfileProblem::Kind::kLength, i, note.length, 0, 0);
    }
    // Without a source max_dots may be just its default 0, which would refuse every dotted note.
    if (Known(profile.length_source) && note.dots > profile.max_dots) {
      add(ProfileProblem::Kind::kDots, i, note.dots, profile.max_dots, 0);
    }
    if (Known(profile.length_source) && note.triplet && !profile.triplets) {
      add(ProfileProblem::Kind::kTriplet, i, 0, 0, 0);
    }
    if (!note.rest && !PlaysOctave(profile, note.octave)) {
      add(ProfileProblem::Kind::kOctave, i, note.octave, profile.min_octave, profile.max_octave);
    }
  }
  if (tune.tempo != 0 && !PlaysTempo(profile, tune.tempo)) {
    add(ProfileProblem::Kind::kTempo, kWholeTune, tune.tempo, NearestTempo(profile, tune.tempo), 0);
  }
  const std::size_t name_characters = CharacterCount(tune.name);
  if (profile.max_name > 0 && name_characters > static_cast<std::size_t>(profile.max_name)) {
    add(ProfileProblem::Kind::kName, kWholeTune, static_cast<int>(name_characters),
        profile.max_name, 0);
  }
  return problems;
}

ProfileFit FitToProfile(const Tune& tune, const Profile& profile, OctaveFit octaves) {
  ProfileFit fit;
  fit.tune.name = tune.name;
  fit.tune.tempo = tune.tempo;
  const FitTarget target = FitTargetOf(profile);
  std::vector<Note> notes = tune.notes;
  if (octaves == OctaveFit::kShift && Known(profile.octave_source)) {
    // The notes that are kept choose the shift.
    const std::size_t kept =
        target.max_notes > 0 ? std::min(notes.size(), target.max_notes) : notes.size();
    // Shifting before Fit leaves less to fold: octaves 3, 4, 4, 5 against 2 to 3 move by -1 to 2,
    // 3, 3, 4, and Fit then folds only the last.
    fit.shift =
        BestOctaveShift(std::vector<Note>(notes.begin(), notes.begin() + static_cast<long>(kept)),
                        profile.min_octave, profile.max_octave)
            .octaves;
    notes = Transposed(notes, fit.shift * 12);
  }
  FittedMelody fitted = Fit(notes, target);
  fit.tune.notes = std::move(fitted.notes);
  fit.counts = fitted.counts;
  fit.sources = std::move(fitted.sources);
  if (tune.tempo != 0 && !PlaysTempo(profile, tune.tempo)) {
    fit.tempo = tune.tempo;
    fit.tune.tempo = NearestTempo(profile, tune.tempo);
  }
  const std::size_t name_characters = CharacterCount(tune.name);
  if (profile.max_name > 0 && name_characters > static_cast<std::size_t>(profile.max_name)) {
    fit.name = static_cast<int>(name_characters);
    fit.tune.name =
        std::string(FirstCharacters(tune.name, static_cast<std::size_t>(profile.max_name)));
  }
  return fit;
}

}  // namespace quavix

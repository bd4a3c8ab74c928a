#include "notation/profile_check.h"

#include <algorithm>
#include <cmath>

#include "notation/name.h"
#include "notation/transpose.h"

namespace quavix {

namespace {

// The length the profile plays nearest in time to `length`, the longer of
// two as near.
int NearestLength(const Profile& profile, int length) {
  return Known(profile.length_source) ? quavix::NearestLength(profile.lengths, length) : length;
}

}  // namespace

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
    if (profile.max_notes > 0 && i == static_cast<std::size_t>(profile.max_notes)) {
      add(ProfileProblem::Kind::kTooManyNotes, i, static_cast<int>(count), profile.max_notes, 0);
    }
    if (!PlaysLength(profile, note.length)) {
      add(ProfileProblem::Kind::kLength, i, note.length, 0, 0);
    }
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
  ProfileFitCounts& counts = fit.counts;
  fit.tune.name = tune.name;
  fit.tune.tempo = tune.tempo;
  std::vector<Note> notes = tune.notes;
  if (profile.max_notes > 0 && notes.size() > static_cast<std::size_t>(profile.max_notes)) {
    counts.dropped = static_cast<int>(notes.size()) - profile.max_notes;
    notes.resize(static_cast<std::size_t>(profile.max_notes));
  }
  if (octaves == OctaveFit::kShift && Known(profile.octave_source)) {
    counts.shift = BestOctaveShift(notes, profile.min_octave, profile.max_octave).octaves;
    notes = Transposed(notes, counts.shift * 12);
  }
  const bool lengths_known = Known(profile.length_source);
  for (Note& note : notes) {
    bool changed = false;
    const int length = NearestLength(profile, note.length);
    if (length != note.length) {
      note.length = length;
      ++counts.lengths;
      changed = true;
    }
    if (lengths_known && note.dots > profile.max_dots) {
      note.dots = profile.max_dots;
      ++counts.dotted;
      changed = true;
    }
    if (lengths_known && note.triplet && !profile.triplets) {
      note.triplet = false;
      ++counts.triplets;
      changed = true;
    }
    if (!note.rest && Known(profile.octave_source)) {
      if (note.octave < profile.min_octave) {
        note.octave = profile.min_octave;
        ++counts.raised;
        changed = true;
      } else if (note.octave > profile.max_octave) {
        note.octave = profile.max_octave;
        ++counts.lowered;
        changed = true;
      }
    }
    counts.changed += changed;
  }
  fit.tune.notes = std::move(notes);
  if (tune.tempo != 0 && !PlaysTempo(profile, tune.tempo)) {
    counts.tempo = tune.tempo;
    fit.tune.tempo = NearestTempo(profile, tune.tempo);
  }
  const std::size_t name_characters = CharacterCount(tune.name);
  if (profile.max_name > 0 && name_characters > static_cast<std::size_t>(profile.max_name)) {
    counts.name = static_cast<int>(name_characters);
    fit.tune.name =
        std::string(FirstCharacters(tune.name, static_cast<std::size_t>(profile.max_name)));
  }
  return fit;
}

}  // namespace quavix

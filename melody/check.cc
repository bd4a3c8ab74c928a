/*
 * Turns the findings of the keypad check, and the differences between a melody and its fitted
 * form, into problems placed in the text. ProfileProblems and FitProblems run the fit themselves,
 * then invert its map from fitted notes to source notes, so that each source note can be compared
 * with the first note it became. Both place a problem by the note's offset, or at the start of the
 * text when the offsets do not match the notes one to one, and sort at the end. KeypadProblems and
 * DotProblems keep the order in which they meet things.
 */
#include "melody/check.h"

#include <algorithm>
#include <cmath>

#include "notation/text_error.h"
#include "notation/transpose.h"

namespace quavix {

namespace {

// A problem of `kind` at `length` bytes of `text` from `at`.
MelodyProblem At(MelodyProblem::Kind kind, std::string_view text, std::size_t at,
                 std::size_t length) {
  // Only the line, column and token of this are used, so the error kind passed is a neutral one.
  const TextError place = TextErrorAt(text, at, length, TextError::Kind::kNone);
  MelodyProblem problem;
  problem.kind = kind;
  problem.line = place.line;
  problem.column = place.column;
  problem.offset = at;
  problem.token = place.token;
  return problem;
}

// How many bytes the note written at `at` takes: up to the next note when
// it comes later, a space, a comma or a line break.
std::size_t NoteLength(std::string_view text, std::size_t at, std::size_t next) {
  // `at` must not lie past the end of the text, since the result is an unsigned difference. In
  // "4c4d" with `next` 2 the note at 0 takes 2 bytes, although no separator follows it.
  std::size_t end = text.find_first_of(" \t\r\n,", at);
  if (end == std::string_view::npos) end = text.size();
  // A `next` of 0, which callers pass for the last note, is not after `at` and so sets no bound.
  if (next > at) end = std::min(end, next);
  return end - at;
}

}  // namespace

// Leaves the place at its defaults and the token empty; SortProblems knows a problem of the whole
// melody by that empty token.
MelodyProblem WholeProblem(MelodyProblem::Kind kind, int value, int limit, int limit2, int fitted) {
  MelodyProblem problem;
  problem.kind = kind;
  problem.value = value;
  problem.limit = limit;
  problem.limit2 = limit2;
  problem.fitted = fitted;
  return problem;
}

std::vector<MelodyProblem> KeypadProblems(const KeypadCheck& check, int converted) {
  std::vector<MelodyProblem> problems;
  for (const KeypadFinding& finding : check.findings) {
    MelodyProblem problem;
    switch (finding.kind) {
      case KeypadFinding::Kind::kSwallowed:
        problem.kind = MelodyProblem::Kind::kSwallowed;
        break;
      case KeypadFinding::Kind::kSkipped:
        problem.kind = MelodyProblem::Kind::kSkipped;
        break;
      case KeypadFinding::Kind::kCut:
        problem.kind = MelodyProblem::Kind::kCut;
        // The check's finding does not supply this limit, so the caller's count is used; for the
        // other kinds `limit` stays 0.
        problem.limit = converted;
        break;
    }
    problem.line = finding.line;
    problem.column = finding.column;
    problem.offset = finding.offset;
    problem.token = finding.token;
    problem.after = finding.after;
    problems.push_back(std::move(problem));
  }
  return problems;
}

std::vector<MelodyProblem> ProfileProblems(std::string_view text, const Tune& tune,
                                           std::span<const std::size_t> offsets,
                                           const Profile& profile, OctaveFit octaves) {
  std::vector<MelodyProblem> problems;
  const ProfileFit fit = FitToProfile(tune, profile, octaves);
  // The fitted note that each note of the tune became first; none for a
  // note cut from the end.
  constexpr std::size_t kCut = static_cast<std::size_t>(-1);
  std::vector<std::size_t> first(tune.notes.size(), kCut);
  // Runs backwards so that the lowest fitted index is written last and wins: sources {0, 1, 1, 2}
  // give first = {0, 1, 3}.
  for (std::size_t j = fit.sources.size(); j-- > 0;) first[fit.sources[j]] = j;
  // Notes are cut from the end, so the kept ones are the leading run with a fitted note. Below
  // this index first[i] is a valid index into the fitted notes.
  std::size_t kept = 0;
  while (kept < first.size() && first[kept] != kCut) ++kept;
  // Offsets are used only when there is one for each note; otherwise note_problem falls back to a
  // problem without place or token.
  const bool placed = offsets.size() == tune.notes.size();
  auto note_problem = [&](MelodyProblem::Kind kind, std::size_t i) {
    if (!placed) return WholeProblem(kind, 0, 0, 0, 0);
    const std::size_t next = i + 1 < offsets.size() ? offsets[i + 1] : 0;
    return At(kind, text, offsets[i], NoteLength(text, offsets[i], next));
  };

  if (fit.shift != 0) {
    // Worked out again over the kept notes, for the counts of notes inside and outside. For c1 c1
    // c1 c3 and octaves 2 to 3, the shift is 1 with 3 of 4 notes inside.
    const OctaveShift shift = BestOctaveShift(
        std::vector<Note>(tune.notes.begin(), tune.notes.begin() + static_cast<long>(kept)),
        profile.min_octave, profile.max_octave);
    problems.push_back(WholeProblem(MelodyProblem::Kind::kShift, shift.octaves, shift.inside,
                                    shift.inside + shift.outside, 0));
  }
  for (const ProfileProblem& found : CheckAgainstProfile(tune, profile)) {
    MelodyProblem problem;
    const std::size_t i = found.note;
    // The test for kWholeTune comes first because that value is no note index. kTooManyNotes
    // passes although its note is cut, since it is what reports the cut; for the others, skipping
    // cut notes keeps kCut from being used as an index.
    if (i != kWholeTune && i >= kept && found.kind != ProfileProblem::Kind::kTooManyNotes) {
      continue;  // the note is cut: that says all
    }
    switch (found.kind) {
      case ProfileProblem::Kind::kTooManyNotes:
        problem = note_problem(MelodyProblem::Kind::kTooManyNotes, i);
        problem.fitted = fit.counts.cut;
        break;
      case ProfileProblem::Kind::kLength:
        problem = note_problem(MelodyProblem::Kind::kLength, i);
        problem.fitted = fit.tune.notes[first[i]].length;
        break;
      case ProfileProblem::Kind::kDots:
        problem = note_problem(MelodyProblem::Kind::kDots, i);
        problem.fitted = fit.tune.notes[first[i]].dots;
        break;
      case ProfileProblem::Kind::kTriplet:
        problem = note_problem(MelodyProblem::Kind::kTriplet, i);
        break;
      case ProfileProblem::Kind::kOctave:
        // The check sees the octaves before the shift: c4 moved down two octaves fits a range of 2
        // to 3 and must not be reported.
        continue;  // below, after the shift
      case ProfileProblem::Kind::kTempo:
        problem = WholeProblem(MelodyProblem::Kind::kTempo, 0, 0, 0, fit.tune.tempo);
        break;
      case ProfileProblem::Kind::kName:
        problem = WholeProblem(MelodyProblem::Kind::kName, 0, 0, 0, profile.max_name);
        break;
    }
    // These three come from the check for each kind that gets here, so the cases above need to set
    // only `fitted`; anything they put in these fields is overwritten.
    problem.value = found.value;
    problem.limit = found.limit;
    problem.limit2 = found.limit2;
    problems.push_back(std::move(problem));
  }
  // The notes that are folded into the profile's octaves one by one, after
  // the whole melody's shift, or moved by octaves into its frequencies.
  for (std::size_t i = 0; i < kept; ++i) {
    Note note = tune.notes[i];
    // Adding the shift first leaves only the notes moved beyond it. In the example of shift 1, c3
    // becomes octave 4 and is folded to 3, so it is reported as 4 outside 2 to 3.
    note.octave += fit.shift;
    const int fitted = fit.tune.notes[first[i]].octave;
    if (note.rest || fitted == note.octave) continue;
    MelodyProblem problem;
    // A note that moved although its octave is playable was moved for its frequency, provided the
    // profile names its frequencies.
    if (PlaysOctave(profile, note.octave) && Known(profile.frequency_source)) {
      problem = note_problem(MelodyProblem::Kind::kFrequency, i);
      problem.value = static_cast<int>(std::lround(FrequencyHz(note)));
      // The bound is the one the note passes: with 200 to 1000 Hz, a note of 131 Hz is set against
      // 200 and one of 1047 Hz against 1000.
      problem.limit = problem.value < profile.min_hz ? profile.min_hz : profile.max_hz;
      // Here `fitted` is a number of octaves to move by, signed; in the octave case below it is
      // the octave reached.
      problem.fitted = fitted - note.octave;
    } else {
      problem = note_problem(MelodyProblem::Kind::kOctave, i);
      problem.value = note.octave;
      problem.limit = profile.min_octave;
      problem.limit2 = profile.max_octave;
      problem.fitted = fitted;
    }
    problems.push_back(std::move(problem));
  }
  SortProblems(&problems);
  return problems;
}

std::vector<MelodyProblem> FitProblems(std::string_view text, const std::vector<Note>& read,
                                       std::span<const std::size_t> offsets,
                                       const FitTarget& target, OctaveFit octaves,
                                       const Profile& player) {
  std::vector<MelodyProblem> problems;
  // A copy, because the shift may replace the notes; the comparisons below are then made with the
  // shifted notes, so the shift itself is not reported again for each note.
  std::vector<Note> notes = read;
  if (octaves == OctaveFit::kShift) {
    // Notes past the limit have no say in the shift, as they will be cut. A max_notes of 0 means
    // no limit.
    const std::size_t kept =
        target.max_notes > 0 ? std::min(notes.size(), target.max_notes) : notes.size();
    const OctaveShift shift =
        BestOctaveShift(std::vector<Note>(notes.begin(), notes.begin() + static_cast<long>(kept)),
                        target.min_octave, target.max_octave);
    if (shift.octaves != 0) {
      // Transposed counts in semitones, 12 to the octave.
      notes = Transposed(notes, 12 * shift.octaves);
      problems.push_back(WholeProblem(MelodyProblem::Kind::kShift, shift.octaves, shift.inside,
                                      shift.inside + shift.outside, 0));
    }
  }
  const FittedMelody fit = Fit(notes, target);
  constexpr std::size_t kCut = static_cast<std::size_t>(-1);
  std::vector<std::size_t> first(notes.size(), kCut);
  for (std::size_t j = fit.sources.size(); j-- > 0;) first[fit.sources[j]] = j;
  const bool placed = offsets.size() == notes.size();
  auto note_problem = [&](MelodyProblem::Kind kind, std::size_t i) {
    if (!placed) return WholeProblem(kind, 0, 0, 0, 0);
    const std::size_t next = i + 1 < offsets.size() ? offsets[i + 1] : 0;
    return At(kind, text, offsets[i], NoteLength(text, offsets[i], next));
  };
  // The cut is placed at the source note with index max_notes, so that index has to exist.
  if (fit.counts.cut > 0 && target.max_notes < notes.size()) {
    MelodyProblem problem = note_problem(MelodyProblem::Kind::kTooManyNotes, target.max_notes);
    // As the conversion counts them: the notes and rests once fitted (a
    // rest split in several).
    problem.value = static_cast<int>(target.max_notes) + fit.counts.cut;
    // For "4c2 16d3 1- 4e4" and a limit of 2, the long rest becomes two, making five notes: value
    // 5, limit 2, fitted 3.
    problem.limit = static_cast<int>(target.max_notes);
    problem.fitted = fit.counts.cut;
    problems.push_back(std::move(problem));
  }
  // One note can give several problems at the same offset; the stable sort keeps them in the order
  // length, dots, triplet, pitch.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (first[i] == kCut) continue;  // cut: that says all
    const Note& note = notes[i];
    // For a rest split in several this is the first piece: a rest of length 1 that becomes two
    // halves is reported as length 1 fitted to 2.
    const Note& fitted = fit.notes[first[i]];
    if (fitted.length != note.length) {
      MelodyProblem problem = note_problem(MelodyProblem::Kind::kLength, i);
      problem.value = note.length;
      problem.fitted = fitted.length;
      problems.push_back(std::move(problem));
    }
    if (fitted.dots != note.dots) {
      MelodyProblem problem = note_problem(MelodyProblem::Kind::kDots, i);
      problem.value = note.dots;
      problem.limit = target.max_dots;
      problem.fitted = fitted.dots;
      problems.push_back(std::move(problem));
    }
    if (note.triplet && !fitted.triplet)
      problems.push_back(note_problem(MelodyProblem::Kind::kTriplet, i));
    // A sharp of e or b written as the note it sounds is the same pitch.
    if (note.rest || fitted.rest || MidiNumber(fitted) == MidiNumber(note)) continue;
    // Taken from the pitch and not from fitted.octave, as a respelled note may carry another
    // octave number. With octaves 2 to 3, a note of octave 4 that lands in 3 went just as far as
    // the clamp asks and is an octave problem; one that lands in 2 went further and is reported in
    // hertz.
    const int to_octave = note.octave + (MidiNumber(fitted) - MidiNumber(note)) / 12;
    MelodyProblem problem;
    // Moved as far as the target's octaves ask, or further, for its pitch.
    if (to_octave != std::clamp(note.octave, target.min_octave, target.max_octave)) {
      // Moved for its pitch: below or above the frequencies played.
      problem = note_problem(MelodyProblem::Kind::kFrequency, i);
      problem.value = static_cast<int>(std::lround(FrequencyHz(note)));
      // The target's lowest or highest note (A 440 Hz is MIDI's 69), or the
      // player's frequencies where they are narrower.
      const bool low = to_octave > note.octave;
      // A note that moved up was too low, so it is set against the lowest note; otherwise against
      // the highest.
      const int end = low ? target.min_midi : target.max_midi;
      // Equal temperament, 12 notes to a doubling: MIDI 57 is 12 below 69 and gives 220 Hz.
      problem.limit = static_cast<int>(std::lround(440.0 * std::exp2((end - 69) / 12.0)));
      // The tighter bound wins: a target from 220 Hz and a player from 200 Hz give 220.
      if (Known(player.frequency_source)) {
        problem.limit =
            low ? std::max(problem.limit, player.min_hz) : std::min(problem.limit, player.max_hz);
      }
      problem.fitted = to_octave - note.octave;
    } else {
      problem = note_problem(MelodyProblem::Kind::kOctave, i);
      problem.value = note.octave;
      problem.limit = target.min_octave;
      problem.limit2 = target.max_octave;
      problem.fitted = to_octave;
    }
    problems.push_back(std::move(problem));
  }
  SortProblems(&problems);
  return problems;
}

std::vector<MelodyProblem> DotProblems(std::string_view text, const Tune& tune,
                                       std::span<const std::size_t> offsets,
                                       const Profile& profile) {
  std::vector<MelodyProblem> problems;
  // The dot's position is known only from the text, so without an offset for each note there is
  // nothing to look at.
  if (!profile.dot_before_octave || offsets.size() != tune.notes.size()) return problems;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (tune.notes[i].dots == 0) continue;
    const std::size_t next = i + 1 < offsets.size() ? offsets[i + 1] : 0;
    const std::size_t length = NoteLength(text, offsets[i], next);
    const std::string_view note = text.substr(offsets[i], length);
    // The last character must be a dot right after a digit: "c6." matches, while "c.6" ends in a
    // digit and "8c." has a letter before its dot. The size test comes first to keep the index
    // size() - 2 from wrapping.
    if (note.size() >= 2 && note.back() == '.' && note[note.size() - 2] >= '0' &&
        note[note.size() - 2] <= '9') {
      problems.push_back(At(MelodyProblem::Kind::kDotAfterOctave, text, offsets[i], length));
    }
  }
  return problems;
}

void SortProblems(std::vector<MelodyProblem>* problems) {
  // Stability matters for problems of the whole melody, which all have offset 0 and so stay in the
  // order they were added, such as shift before tempo. The same holds for note problems made
  // without offsets.
  std::stable_sort(problems->begin(), problems->end(),
                   [](const MelodyProblem& a, const MelodyProblem& b) {
                     // A cut can have an empty token and still have a real place, so it is exempt;
                     // otherwise it would move to the front.
                     const bool a_whole = a.token.empty() && a.kind != MelodyProblem::Kind::kCut;
                     const bool b_whole = b.token.empty() && b.kind != MelodyProblem::Kind::kCut;
                     // Compared before the offsets, because a note at the very start of the text
                     // also has offset 0.
                     if (a_whole != b_whole) return a_whole;
                     return a.offset < b.offset;
                   });
}

}  // namespace quavix

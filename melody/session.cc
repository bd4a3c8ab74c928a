#include "melody/session.h"

#include <algorithm>
#include <utility>

#include "notation/name.h"
#include "notation/rtttl.h"

namespace quavix {

namespace {

// What both `a` and `b` play: the lengths of both, the fewer dots, triplets
// if both have them, the octaves they share (b's when they share none).
FitTarget Both(const FitTarget& a, const FitTarget& b) {
  FitTarget both;
  both.lengths = a.lengths & b.lengths;
  if (both.lengths == 0) both.lengths = b.lengths;
  both.max_dots = std::min(a.max_dots, b.max_dots);
  both.triplets = a.triplets && b.triplets;
  both.min_octave = std::max(a.min_octave, b.min_octave);
  both.max_octave = std::min(a.max_octave, b.max_octave);
  if (both.min_octave > both.max_octave) {
    both.min_octave = b.min_octave;
    both.max_octave = b.max_octave;
  }
  both.min_midi = std::max(a.min_midi, b.min_midi);
  both.max_midi = std::min(a.max_midi, b.max_midi);
  if (both.min_midi > both.max_midi) {
    both.min_midi = b.min_midi;
    both.max_midi = b.max_midi;
  }
  return both;
}

// A MIDI file read as `choice` takes its melody, with what that took as an
// outcome of `result`: a MidiNoMelody when there is none, then a
// kMidiNoMelody error.
TuneRead ReadMidiWith(std::string_view input, const MidiChoice& choice, SessionResult* result) {
  MidiRead midi = ReadMidiMelody(input, choice);
  TuneRead read;
  if (!midi.error.ok()) {
    read.error = std::move(midi.error);
  } else if (!midi.melody.ok()) {
    read.error.kind = TextError::Kind::kMidiNoMelody;
    result->outcomes.emplace_back(MidiNoMelody{midi.melody.status, choice, midi.tracks});
  } else {
    read.tune = std::move(midi.melody.tune);
    midi.melody.tune = {};
    midi.melody.tune.tempo = read.tune.tempo;
    result->outcomes.emplace_back(MidiTaken{std::move(midi.melody), choice.voice});
  }
  return read;
}

}  // namespace

FitTarget NotationTarget(const NotationRow& row) {
  const Profile* profile = FindProfile(row.profile);
  FitTarget target = profile != nullptr ? FitTargetOf(*profile) : FitTarget{};
  if (row.max_midi != 0) {
    target.min_midi = std::max(target.min_midi, row.min_midi);
    target.max_midi = std::min(target.max_midi, row.max_midi);
  }
  return target;
}

FitTarget OutputTarget(const NotationRow& from, const NotationRow& to) {
  if (from.fits_phones && to.fits_phones) return kPhonesTarget;
  return FindProfile(to.profile) != nullptr || to.max_midi != 0 ? NotationTarget(to)
                                                                : kPhonesTarget;
}

SessionResult RunSession(std::string_view input, const NotationRow& from, const NotationRow& to,
                         const SessionOptions& options) {
  SessionResult result;
  const std::uint64_t length = options.length != 0 ? options.length : input.size();
  if (from.max_input != 0 && length > from.max_input) {
    result.outcomes.emplace_back(InputTooLong{length, from.max_input, from.binary});
    return result;
  }
  TuneRead read =
      from.read == ReadMidiTune ? ReadMidiWith(input, options.midi, &result) : from.read(input);
  if (!read.ok()) {
    if (read.error.kind != TextError::Kind::kMidiNoMelody)
      result.outcomes.emplace_back(ReadFailed{std::move(read.error)});
    return result;
  }
  result.read = true;
  result.own_name = read.tune.name;
  result.own_tempo = read.tune.tempo;
  for (const ReadRemark& remark : read.remarks) result.outcomes.emplace_back(Remarked{remark});

  const Profile* phone = options.phone;
  const FitTarget target =
      phone != nullptr ? Both(options.target, FitTargetOf(*phone)) : options.target;
  std::vector<Note> notes = std::move(read.tune.notes);
  if (options.semitones != 0) notes = Transposed(notes, options.semitones);
  if (phone != nullptr && phone->max_notes > 0 &&
      notes.size() > static_cast<std::size_t>(phone->max_notes)) {
    const std::size_t max = static_cast<std::size_t>(phone->max_notes);
    result.outcomes.emplace_back(PhoneCut{phone->name, static_cast<int>(notes.size() - max),
                                          notes.size(), max, false, false});
    notes.resize(max);
  }
  if (options.octaves == OctaveFit::kShift) {
    const OctaveShift shift = BestOctaveShift(notes, target.min_octave, target.max_octave);
    if (shift.octaves != 0) notes = Transposed(notes, 12 * shift.octaves);
    result.outcomes.emplace_back(OctavesShifted{shift});
  }

  FittedMelody fitted = Fit(notes, target);
  if (fitted.counts.changed > 0) {
    FitChanged changed{fitted.counts};
    // A whole input's notes are placed where the first of them changed is.
    const std::vector<std::size_t>& offsets = read.tune.offsets;
    if ((from.several_lines || from.binary) && offsets.size() >= notes.size()) {
      const auto first = std::mismatch(notes.begin(), notes.end(), fitted.notes.begin()).first;
      if (first != notes.end()) {
        changed.offset = offsets[static_cast<std::size_t>(first - notes.begin())];
        changed.bytes = from.binary;
      }
    }
    result.outcomes.emplace_back(std::move(changed));
  }
  Tune& tune = result.tune;
  tune.notes = std::move(fitted.notes);
  // The name asked for, or the melody's own, as the output notation writes
  // names; an own name of which it keeps nothing gives way to the file's.
  const std::string_view given = !options.name.empty() ? options.name : read.tune.name;
  tune.name = NameWrittenIn(to, given, options.name.empty() ? options.file : "");
  if (to.written_name != nullptr && !given.empty() && tune.name != given)
    result.outcomes.emplace_back(NameChanged{std::string(given), tune.name});

  tune.tempo = options.tempo != 0 ? options.tempo : kDefaultTempo;
  if (options.tempo == 0 && read.tune.tempo != 0 && (to.has_tempo || options.sound)) {
    tune.tempo = std::clamp(read.tune.tempo, kMinTempo, kMaxTempo);
    if (tune.tempo != read.tune.tempo)
      result.outcomes.emplace_back(TempoBrought{read.tune.tempo, tune.tempo});
  }

  if (phone != nullptr) {
    if (to.has_tempo || options.sound) {
      const int used = NearestTempo(*phone, tune.tempo);
      if (used != tune.tempo) {
        result.outcomes.emplace_back(PhoneTempo{phone->name, tune.tempo, used});
        tune.tempo = used;
      }
    }
    // The notations with a tempo write a name too (RTTTL, iMelody).
    const std::size_t max_name = static_cast<std::size_t>(phone->max_name);
    const std::size_t characters = CharacterCount(tune.name);
    if (to.has_tempo && max_name > 0 && characters > max_name) {
      result.outcomes.emplace_back(PhoneName{phone->name, characters, max_name});
      tune.name = std::string(FirstCharacters(tune.name, max_name));
    }
  }

  if (to.written_tempo != nullptr) {
    const int used = to.written_tempo(tune.tempo);
    if (used != tune.tempo) {
      result.outcomes.emplace_back(TempoWritten{tune.tempo, used});
      tune.tempo = used;
    }
  }

  if (tune.notes.empty() && to.needs_notes) {
    // An empty output keeps a collection's lines in step with the input's.
    result.outcomes.emplace_back(NoNotes{});
    return result;
  }
  if (phone != nullptr && phone->notation == to.name &&
      (phone->max_chars > 0 || phone->max_bytes > 0)) {
    const FittedText text =
        WriteToFit(tune, *phone, [&to](const Tune& some) { return to.write(some); });
    result.output = text.text;
    if (text.dropped > 0) {
      tune.notes.resize(tune.notes.size() - static_cast<std::size_t>(text.dropped));
      const bool bytes = phone->max_chars == 0;
      result.outcomes.emplace_back(PhoneCut{
          phone->name, text.dropped, text.size,
          static_cast<std::size_t>(bytes ? phone->max_bytes : phone->max_chars), true, bytes});
    }
    return result;
  }
  result.output = options.pin >= 0 && to.write_for_pin != nullptr
                      ? to.write_for_pin(tune, options.pin)
                      : to.write(tune);
  if (result.output.empty() && !tune.notes.empty()) {
    result.outcomes.emplace_back(WriteFailed{tune.notes.size()});
    result.written = false;
    return result;
  }
  // A player that reads a dot only before the octave gets it there.
  if (phone != nullptr && phone->dot_before_octave && to.name == "rtttl")
    result.output = DotsBeforeOctaves(result.output);
  if (to.max_output != 0 && result.output.size() > to.max_output)
    result.outcomes.emplace_back(OutputTooLong{result.output.size(), to.max_output});
  return result;
}

}  // namespace quavix

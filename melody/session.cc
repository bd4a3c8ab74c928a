/*
 * Carries one melody from input text or bytes to output text, fitted notes for sound, or both,
 * gathering what happened on the way as a list of outcomes. RunSession reads, transposes, fits,
 * names and sets the tempo in that order, each step working on what the one before left. Failures
 * are not thrown: they are added to the outcomes and the result is returned early, so how far it
 * got shows in which of its fields are filled.
 */
#include "melody/session.h"

#include <algorithm>
#include <utility>

#include "notation/name.h"
#include "notation/rtttl.h"

namespace quavix {

namespace {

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
    // The outcome keeps only what was said of the melody: its notes have moved to `read`, and the
    // emptied tune gets its tempo back from there.
    midi.melody.tune = {};
    midi.melody.tune.tempo = read.tune.tempo;
    result->outcomes.emplace_back(MidiTaken{std::move(midi.melody), choice.voice});
  }
  return read;
}

}  // namespace

SessionResult RunSession(std::string_view input, const NotationRow& from, const NotationRow& to,
                         const SessionOptions& options) {
  SessionResult result;
  // A nonzero options.length stands in for the size of `input`, so the limit is checked against it
  // even when the view holds fewer bytes.
  const std::uint64_t length = options.length != 0 ? options.length : input.size();
  if (from.max_input != 0 && length > from.max_input) {
    result.outcomes.emplace_back(InputTooLong{length, from.max_input, from.binary});
    return result;
  }
  // The MIDI reader is known by its function pointer, since it alone needs options.midi and adds
  // outcomes of its own.
  TuneRead read =
      from.read == ReadMidiTune ? ReadMidiWith(input, options.midi, &result) : from.read(input);
  // kMidiNoMelody already has its MidiNoMelody outcome from ReadMidiWith, so a ReadFailed would
  // say it twice.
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
  const FitTarget target = FitTargetFor(&to, phone);
  std::vector<Note> notes = std::move(read.tune.notes);
  // Comes before the octave shift and the fit, so that both judge the notes at their asked pitch.
  if (options.semitones != 0) notes = Transposed(notes, options.semitones);
  if (options.octaves == OctaveFit::kShift) {
    // The notes that are kept choose the shift.
    const std::size_t kept =
        target.max_notes > 0 ? std::min(notes.size(), target.max_notes) : notes.size();
    // With 80 notes and a max_notes of 50, only the first 50 weigh in the choice, but the shift
    // found moves all 80.
    const OctaveShift shift =
        BestOctaveShift(std::vector<Note>(notes.begin(), notes.begin() + static_cast<long>(kept)),
                        target.min_octave, target.max_octave);
    if (shift.octaves != 0) notes = Transposed(notes, 12 * shift.octaves);
    result.outcomes.emplace_back(OctavesShifted{shift});
  }

  // The fit of what is wanted: the text, or the sound alone.
  auto fit = [&](const FitTarget& to_fit) {
    FittedMelody fitted = Fit(notes, to_fit);
    if (fitted.counts.cut > 0) {
      // Fitted to 50 notes with 7 cut, the outcome gives 57 as the whole and 50 as the most.
      const std::size_t max = to_fit.max_notes;
      result.outcomes.emplace_back(PhoneCut{phone != nullptr ? phone->name : to.name,
                                            fitted.counts.cut, max + fitted.counts.cut, max, false,
                                            false});
    }
    if (fitted.counts.changed > 0) {
      FitChanged changed{fitted.counts};
      // A whole input's notes are placed where the first of them changed is.
      const std::vector<std::size_t>& offsets = read.tune.offsets;
      // The sources index `notes`, so there must be an offset for each of them. The comparison is
      // with the notes already transposed: a transposition alone is no change.
      if ((from.several_lines || from.binary) && offsets.size() >= notes.size()) {
        for (std::size_t j = 0; j < fitted.notes.size(); ++j) {
          if (fitted.notes[j] == notes[fitted.sources[j]]) continue;
          changed.offset = offsets[fitted.sources[j]];
          changed.bytes = from.binary;
          break;
        }
      }
      result.outcomes.emplace_back(std::move(changed));
    }
    return std::move(fitted.notes);
  };
  Tune& tune = result.tune;
  if (options.sound) {
    const FitTarget played = FitTargetFor(nullptr, phone);
    // With text wanted too, the sound is fitted without outcomes; those come from the text's fit,
    // so the same notes are not reported twice.
    result.sound = options.text ? Fit(notes, played).notes : fit(played);
  }
  tune.notes = options.text ? fit(target) : result.sound;
  // The name asked for, or the melody's own, as the output notation writes
  // names; an own name of which it keeps nothing gives way to the file's.
  const std::string_view given = !options.name.empty() ? options.name : read.tune.name;
  tune.name = NameWrittenIn(to, given, options.name.empty() ? options.file : "");
  if (to.written_name != nullptr && !given.empty() && tune.name != given)
    result.outcomes.emplace_back(NameChanged{std::string(given), tune.name});

  // A tempo asked for is taken as it is; the melody's own is brought between kMinTempo and
  // kMaxTempo, and used only where the output or the sound has a tempo.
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

  // Taken before the notation rounds the tempo, so the sound keeps the one that the text may be
  // unable to write.
  result.sound_tempo = tune.tempo;
  if (!options.text) return result;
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
      // Keeps the tune in step with the text: of 151 notes with one dropped, 150 stay.
      tune.notes.resize(tune.notes.size() - static_cast<std::size_t>(text.dropped));
      // Characters go before bytes when a phone limits both, as in WriteToFit, so the size and the
      // limit reported are in one unit.
      const bool bytes = phone->max_chars == 0;
      result.outcomes.emplace_back(PhoneCut{
          phone->name, text.dropped, text.size,
          static_cast<std::size_t>(bytes ? phone->max_bytes : phone->max_chars), true, bytes});
    }
    return result;
  }
  // Pin 0 counts as a pin; a negative one means none was asked for.
  result.output = options.pin >= 0 && to.write_for_pin != nullptr
                      ? to.write_for_pin(tune, options.pin)
                      : to.write(tune);
  // Empty text is a failure only if there were notes to write.
  if (result.output.empty() && !tune.notes.empty()) {
    result.outcomes.emplace_back(WriteFailed{tune.notes.size()});
    result.written = false;
    return result;
  }
  // A player that reads a dot only before the octave gets it there.
  if (phone != nullptr && phone->dot_before_octave && to.name == "rtttl")
    result.output = DotsBeforeOctaves(result.output);
  // The text is kept whole even when too long; only the outcome tells of it.
  if (to.max_output != 0 && result.output.size() > to.max_output)
    result.outcomes.emplace_back(OutputTooLong{result.output.size(), to.max_output});
  return result;
}

}  // namespace quavix

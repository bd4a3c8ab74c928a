#include "melody/session.h"

#include <algorithm>
#include <utility>

#include "notation/rtttl.h"

namespace quavix {

namespace {

// The name the melody is written under.
std::string NameOf(const SessionOptions& options, const std::string& own) {
  if (!options.name.empty()) return RtttlName(options.name);
  // An own name of which RTTTL keeps nothing gives way to the file's.
  const std::string kept = RtttlName(own);
  if (kept != RtttlName("") || own == kept) return kept;
  return options.file.empty() ? RtttlName("") : RtttlNameOfFile(options.file);
}

}  // namespace

SessionResult RunSession(std::string_view input, const NotationRow& from, const NotationRow& to,
                         const SessionOptions& options) {
  SessionResult result;
  const std::uint64_t length = options.length != 0 ? options.length : input.size();
  if (from.max_input != 0 && length > from.max_input) {
    result.outcomes.emplace_back(InputTooLong{length, from.max_input});
    return result;
  }
  TuneRead read = from.read(input);
  if (!read.ok()) {
    result.outcomes.emplace_back(ReadFailed{std::move(read.error)});
    return result;
  }
  result.read = true;
  result.own_name = read.tune.name;
  result.own_tempo = read.tune.tempo;

  FittedMelody fitted = Fit(read.tune.notes, options.target);
  if (fitted.counts.changed > 0) result.outcomes.emplace_back(FitChanged{fitted.counts});
  Tune& tune = result.tune;
  tune.notes = std::move(fitted.notes);
  tune.name = NameOf(options, read.tune.name);

  tune.tempo = options.tempo != 0 ? options.tempo : kDefaultTempo;
  if (options.tempo == 0 && read.tune.tempo != 0 && (to.has_tempo || options.sound)) {
    tune.tempo = std::clamp(read.tune.tempo, kMinTempo, kMaxTempo);
    if (tune.tempo != read.tune.tempo)
      result.outcomes.emplace_back(TempoBrought{read.tune.tempo, tune.tempo});
  }

  if (tune.notes.empty() && to.needs_notes) {
    // An empty output keeps a collection's lines in step with the input's.
    result.outcomes.emplace_back(NoNotes{});
    return result;
  }
  result.output = to.write(tune);
  if (to.max_output != 0 && result.output.size() > to.max_output)
    result.outcomes.emplace_back(OutputTooLong{result.output.size(), to.max_output});
  return result;
}

}  // namespace quavix

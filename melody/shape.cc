#include "melody/shape.h"

#include <algorithm>

namespace quavix {

namespace {

// The characters of a UTF-8 text: its bytes but those that continue one.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

Tune Shape(const Tune& tune, const ShapeRequest& request, ShapeOutcome* outcome) {
  *outcome = ShapeOutcome();
  Tune shaped = tune;
  if (request.semitones != 0) shaped.notes = Transposed(shaped.notes, request.semitones);
  if (request.phone != nullptr) {
    ProfileFit fit = FitToProfile(shaped, *request.phone, request.octaves);
    outcome->phone = fit.counts;
    if (request.octaves == OctaveFit::kShift && Known(request.phone->octave_source)) {
      outcome->shifted = true;
      // What the fit shifted: the same choice, told with its counts.
      std::vector<Note> kept(shaped.notes.begin(),
                             shaped.notes.begin() + static_cast<long>(fit.tune.notes.size()));
      outcome->shift = BestOctaveShift(kept, request.phone->min_octave, request.phone->max_octave);
    }
    fit.tune.offsets = shaped.offsets;
    fit.tune.offsets.resize(std::min(fit.tune.offsets.size(), fit.tune.notes.size()));
    return fit.tune;
  }
  if (request.octaves == OctaveFit::kShift) {
    outcome->shifted = true;
    outcome->shift = BestOctaveShift(shaped.notes, request.min_octave, request.max_octave);
    if (outcome->shift.octaves != 0) {
      shaped.notes = Transposed(shaped.notes, 12 * outcome->shift.octaves);
    }
  }
  return shaped;
}

FittedText WriteToFit(const Tune& tune, const Profile& phone,
                      const std::function<std::string(const Tune&)>& write) {
  FittedText fitted;
  fitted.text = write(tune);
  const bool by_chars = phone.max_chars > 0;
  const std::size_t limit = by_chars ? static_cast<std::size_t>(phone.max_chars)
                                     : static_cast<std::size_t>(phone.max_bytes);
  auto size_of = [&](const std::string& text) { return by_chars ? Characters(text) : text.size(); };
  fitted.size = size_of(fitted.text);
  if (limit == 0 || fitted.size <= limit) return fitted;
  // The most notes whose text fits: the size grows with the notes, nearly
  // always; the search ends on a count that fits whatever it does between.
  Tune cut = tune;
  auto fits = [&](std::size_t notes) {
    cut.notes.assign(tune.notes.begin(), tune.notes.begin() + static_cast<long>(notes));
    return size_of(write(cut)) <= limit;
  };
  std::size_t low = 0;                   // fits (a melody without notes is the least there is)
  std::size_t high = tune.notes.size();  // does not
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  fits(low);
  fitted.text = write(cut);
  fitted.dropped = static_cast<int>(tune.notes.size() - low);
  return fitted;
}

}  // namespace quavix

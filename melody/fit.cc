#include "melody/fit.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

// The characters of a UTF-8 text: its bytes but those that continue one.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

FitTarget FitTargetFor(const NotationRow* output, const Profile* phone) {
  // A sound file plays every note the model holds; a notation, what it
  // writes within what its profile plays (whatever the number of notes).
  FitTarget own = output != nullptr ? output->fit : FitTarget{};
  if (const Profile* profile = output != nullptr ? FindProfile(output->profile) : nullptr) {
    FitTarget played = FitTargetOf(*profile);
    played.max_notes = 0;
    own = CommonTarget(played, own);
  }
  return phone != nullptr ? CommonTarget(own, FitTargetOf(*phone)) : own;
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

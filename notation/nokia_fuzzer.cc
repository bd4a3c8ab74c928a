// libFuzzer target: any bytes read as Composer screen text and as Composer
// keys either give notes that the Composer holds, written back and read
// again as the same notes in both notations, or errors on words of the
// input, in order; and what they plainly are is told without a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "notation/nokia.h"
#include "notation/guess.h"
#include "notation/nokia_keys.h"

namespace {

using quavix::TuneRead;

// An error on a word that is really there.
void CheckError(std::string_view text, const quavix::TextError& error) {
  if (error.ok() || error.token.empty() || error.offset >= text.size() ||
      text.substr(error.offset, error.token.size()) != error.token || error.line == 0 ||
      error.column == 0 || error.column > error.offset + 1)
    std::abort();
}

void Check(std::string_view text, const TuneRead& melody) {
  if (!melody.ok()) {
    if (!melody.tune.notes.empty() || 1 + melody.further_errors.size() > quavix::kMaxReadErrors)
      std::abort();
    CheckError(text, melody.error);
    // Every further error after the one before it, past its word.
    const quavix::TextError* before = &melody.error;
    for (const quavix::TextError& error : melody.further_errors) {
      CheckError(text, error);
      if (error.offset < before->offset + before->token.size()) std::abort();
      before = &error;
    }
    return;
  }
  if (!melody.further_errors.empty()) std::abort();
  // Each note placed in the text, in order.
  const std::vector<std::size_t>& offsets = melody.tune.offsets;
  if (offsets.size() != melody.tune.notes.size()) std::abort();
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    if (offsets[k] >= text.size() || (k > 0 && offsets[k] <= offsets[k - 1])) std::abort();
  }
  if (quavix::FitToComposer(melody.tune.notes).counts.changed != 0) std::abort();
  const TuneRead screen = quavix::ReadNokiaText(quavix::NokiaText(melody.tune.notes));
  const TuneRead keys = quavix::ReadNokiaKeys(quavix::NokiaKeys(melody.tune.notes));
  if (!screen.ok() || screen.tune.notes != melody.tune.notes) std::abort();
  if (!keys.ok() || keys.tune.notes != melody.tune.notes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, quavix::ReadNokiaText(text));
  Check(text, quavix::ReadNokiaKeys(text));
  for (bool cut : {false, true}) {
    if (quavix::PlainNotations(text, cut).size() > 2) std::abort();
  }
  return 0;
}

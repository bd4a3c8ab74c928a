// libFuzzer target: any bytes are either read whole by the Sendo and RTTTL
// readers, each note placed in the text, or rejected with errors that lie
// inside the text, in the order of their places; what is read is written out and reads back as the
// same notes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "notation/rtttl.h"
#include "notation/sendo.h"

namespace {

using quavix::Note;
using quavix::TuneRead;

// An error names a token that is really there.
void CheckErrorAt(std::string_view text, const quavix::TextError& error) {
  if (error.ok() || error.line == 0 || error.column == 0) std::abort();
  if (error.offset > text.size() || text.substr(error.offset, error.token.size()) != error.token)
    std::abort();
}

// The error, when there is one, and every further one name tokens that are
// really there, each after the one before it, on a line and a column that
// come after its.
void CheckError(std::string_view text, const TuneRead& read) {
  if (read.ok()) {
    if (!read.further_errors.empty()) std::abort();
    return;
  }
  if (!read.tune.notes.empty() || 1 + read.further_errors.size() > quavix::kMaxReadErrors)
    std::abort();
  CheckErrorAt(text, read.error);
  const quavix::TextError* before = &read.error;
  for (const quavix::TextError& error : read.further_errors) {
    CheckErrorAt(text, error);
    if (error.offset <= before->offset ||
        (error.line < before->line ||
         (error.line == before->line && error.column <= before->column)))
      std::abort();
    before = &error;
  }
}

// A tune read whole says where each of its notes starts, in the text and in
// order; a failed one says nothing of places.
void CheckPlaces(std::string_view text, const TuneRead& read) {
  const std::vector<std::size_t>& offsets = read.tune.offsets;
  if (offsets.size() != read.tune.notes.size()) std::abort();
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    if (offsets[k] >= text.size() || (k > 0 && offsets[k] <= offsets[k - 1])) std::abort();
  }
}

// What a note sounds like, whatever the spelling of its pitch.
bool SoundsAlike(const Note& a, const Note& b) {
  if (a.rest != b.rest || a.length != b.length || a.dots != b.dots || a.triplet != b.triplet)
    return false;
  return a.rest || quavix::MidiNumber(a) == quavix::MidiNumber(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const TuneRead sendo = quavix::ReadSendo(text);
  CheckError(text, sendo);
  CheckPlaces(text, sendo);
  if (sendo.ok()) {
    const TuneRead back = quavix::ReadSendo(quavix::SendoText(sendo.tune.notes));
    if (!back.ok() || back.tune.notes != sendo.tune.notes) std::abort();
  }

  const TuneRead rtttl = quavix::ReadRtttl(text);
  CheckError(text, rtttl);
  CheckPlaces(text, rtttl);
  // A b sharp in RTTTL's top octave sounds as a c above every octave RTTTL
  // writes: RtttlLine takes no such note.
  bool writable = true;
  for (const Note& note : rtttl.tune.notes) {
    writable &= note.rest ||
                !(note.sharp && note.letter == 'b' && note.octave == quavix::kRtttlMaxOctave - 3);
  }
  if (rtttl.ok() && writable) {
    const TuneRead back =
        quavix::ReadRtttl(quavix::RtttlLine(rtttl.tune.name, rtttl.tune.notes, rtttl.tune.tempo));
    if (!back.ok() || back.tune.tempo != rtttl.tune.tempo ||
        back.tune.notes.size() != rtttl.tune.notes.size())
      std::abort();
    for (std::size_t k = 0; k < back.tune.notes.size(); ++k) {
      if (!SoundsAlike(back.tune.notes[k], rtttl.tune.notes[k])) std::abort();
    }
  }
  return 0;
}

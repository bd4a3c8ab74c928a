// libFuzzer target: any bytes read as an iMelody text or give a TextError;
// a melody read is written back (or refused for a pitch or a name iMelody
// cannot write) and reads again as the same tune, both readings of the
// octave prefix alike.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "notation/imelody.h"
#include "notation/ott.h"

using quavix::ImelodyRead;
using quavix::ImelodyWrite;
using quavix::ReadImelody;
using quavix::WriteError;
using quavix::WriteImelody;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ImelodyRead read = ReadImelody(text);
  if (!read.ok()) {
    if (!read.tune.notes.empty() || read.error.offset > size) std::abort();
    return 0;
  }
  if (read.tune.notes.size() > quavix::kImelodyMaxNotes) std::abort();
  // Each note placed in the text (a repeated one where it is written).
  if (read.tune.offsets.size() != read.tune.notes.size()) std::abort();
  for (const std::size_t offset : read.tune.offsets) {
    if (offset >= size) std::abort();
  }
  // Any melody read is written as a ringing tone once fitted to it.
  if (!quavix::WriteOtt(quavix::FitToOtt(read.tune).tune).ok()) std::abort();
  const ImelodyWrite write = WriteImelody(read.tune);
  if (!write.ok()) {
    if (write.error.kind != WriteError::Kind::kPitch && write.error.kind != WriteError::Kind::kName)
      std::abort();
    return 0;
  }
  const ImelodyRead again = ReadImelody(write.text);
  if (!again.ok() || again.read_differently != 0 || again.tune.notes != read.tune.notes ||
      again.tune.name != read.tune.name || again.tune.tempo != read.tune.tempo)
    std::abort();
  return 0;
}

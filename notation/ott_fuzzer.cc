// libFuzzer target: any bytes read as a ringing tone or give a TextError; a
// tone read is written back and reads again as the same tune.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "notation/imelody.h"
#include "notation/ott.h"

using quavix::OttRead;
using quavix::OttWrite;
using quavix::ReadOtt;
using quavix::WriteError;
using quavix::WriteOtt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const OttRead read = ReadOtt(bytes);
  if (!read.ok()) {
    if (!read.tune.notes.empty() || read.error.offset > size) std::abort();
    return 0;
  }
  // Every note takes 12 bits of the input.
  if (read.tune.notes.size() > size * 8 / 12) std::abort();
  // Any tone read is written as iMelody once fitted to it.
  if (!quavix::WriteImelody(quavix::FitToImelody(read.tune).tune).ok()) std::abort();
  const OttWrite write = WriteOtt(read.tune);
  if (!write.ok()) {
    // Its scale instructions may take a tone past the patterns it can have;
    // a title read as UTF-8 may hold characters beyond ISO-8859-1.
    if (write.error.kind != WriteError::Kind::kTooMany &&
        write.error.kind != WriteError::Kind::kName)
      std::abort();
    return 0;
  }
  const OttRead again = ReadOtt(write.bytes);
  if (!again.ok() || again.tune.notes != read.tune.notes || again.tune.name != read.tune.name ||
      again.tune.tempo != read.tune.tempo)
    std::abort();
  return 0;
}

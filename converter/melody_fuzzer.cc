// libFuzzer target: any bytes convert to a well-formed, bounded, stable text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/melody.h"
#include "converter/testing/melody_check.h"

using quavix::ConvertMelody;
using quavix::InputArea;
using quavix::IsTokenRun;
using quavix::kConvertedMaxChars;
using quavix::kMelodyMaxChars;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string out(ConvertMelody(text));
  if (!IsTokenRun(out) || out.size() > kConvertedMaxChars) std::abort();
  if (ConvertMelody(text) != out) std::abort();
  if (size > kMelodyMaxChars && ConvertMelody(text.substr(0, kMelodyMaxChars)) != out) std::abort();
  for (char cell : InputArea) {
    if (cell != '\0') std::abort();
  }
  // A shorter melody right after this one must not see any of it.
  const std::string_view head = text.substr(0, size / 2);
  const std::string alone(ConvertMelody(head));
  ConvertMelody(text);
  if (ConvertMelody(head) != alone) std::abort();
  return 0;
}

// libFuzzer target: CheckKeypad accounts for every key that ConvertMelody
// drops, skips or never reads, on any bytes.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "notation/testing/keypad_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string disagreement = quavix::KeypadDisagreement(text);
  if (!disagreement.empty()) {
    std::fprintf(stderr, "%s\n", disagreement.c_str());
    std::abort();
  }
  return 0;
}

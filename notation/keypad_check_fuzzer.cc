// libFuzzer target: CheckKeypad accounts for every key that ConvertMelody
// drops, skips or never reads, on any bytes; and the window's text of those
// bytes says truly which bytes each of its cells comes from.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "notation/testing/keypad_agreement.h"
#include "notation/testing/window_starts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string disagreement = quavix::KeypadDisagreement(text);
  for (const auto encoding : {quavix::TextEncoding::kUtf8, quavix::TextEncoding::kSingleByte}) {
    if (disagreement.empty()) disagreement = quavix::WindowStartsDisagreement(text, encoding);
  }
  if (!disagreement.empty()) {
    std::fprintf(stderr, "%s\n", disagreement.c_str());
    std::abort();
  }
  return 0;
}

// libFuzzer target: the C API's entry with any bytes and any options drawn
// from them. Every call gives a status it documents; a result comes with it
// exactly when the status says so, its output NUL-terminated, each outcome
// of a known kind with its strings and numbers in place, a read error inside
// the input; and the result is freed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/quavix.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The result of an input of `size` bytes.
void CheckResult(int status, const quavix_result* result, size_t size) {
  Check(status == QUAVIX_OK || status == QUAVIX_ERROR_READ || status == QUAVIX_ERROR_WRITE ||
        status == QUAVIX_ERROR_ARGUMENT);
  Check((result == nullptr) == (status == QUAVIX_ERROR_ARGUMENT));
  if (result == nullptr) return;
  size_t output_size = 0;
  const unsigned char* output = quavix_result_output(result, &output_size);
  Check(output != nullptr && output[output_size] == '\0');
  Check(status != QUAVIX_ERROR_READ || output_size == 0);
  bool error = false;
  for (size_t i = 0; i < quavix_result_outcome_count(result); ++i) {
    const quavix_outcome* outcome = quavix_result_outcome(result, i);
    Check(outcome->kind >= QUAVIX_OUTCOME_READ_FAILED &&
          outcome->kind <= QUAVIX_OUTCOME_NAME_CHANGED);
    Check(outcome->token != nullptr && outcome->token[outcome->token_size] == '\0');
    Check(outcome->reason != nullptr && outcome->message != nullptr);
    Check(outcome->number_count == 0 || outcome->numbers != nullptr);
    // Every outcome but a MIDI file's taking, with nothing to tell, is
    // said.
    Check(*outcome->message != '\0' || outcome->kind == QUAVIX_OUTCOME_MIDI_TAKEN);
    // The error lies inside the input.
    if (outcome->kind == QUAVIX_OUTCOME_READ_FAILED) Check(outcome->offset <= size);
    error |= outcome->error != 0;
  }
  Check(error == (status != QUAVIX_OK));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // The first bytes choose the notations, the phone and the other options.
  const size_t notations = quavix_notation_count();
  const size_t phones = quavix_phone_count();
  quavix_options options{};
  options.from = quavix_notation_at(data[0] % notations)->name;
  options.to = quavix_notation_at(data[1] % notations)->name;
  options.phone = data[2] % 2 == 0 ? nullptr : quavix_phone_at(data[2] / 2 % phones)->name;
  options.tempo = data[3] % 4 == 0 ? 0 : 20 + data[3] * 4;
  options.transpose = (data[2] >> 4) - 8;
  options.fit = data[3] >> 7;
  options.language = data[1] & 0x80 ? "fr" : nullptr;
  options.name = data[0] & 0x80 ? "a name longer than most phones take" : nullptr;
  data += 4;
  size -= 4;

  quavix_result* result = nullptr;
  const int status = quavix_convert(data, size, &options, &result);
  CheckResult(status, result, size);
  quavix_result_free(result);

  Check(quavix_convert_keypad(data, size, &result) == QUAVIX_OK);
  size_t keypad_size = 0;
  quavix_result_output(result, &keypad_size);
  Check(keypad_size <= 600);
  quavix_result_free(result);
  return 0;
}

// Speed of one conversion pass, on a short melody and on the longest one,
// by ConvertMelody and by the batch conversion's ConvertMelodyInto.
#include "converter/batch.h"
#include "converter/melody.h"
#include "converter/testing/melody_sample.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace quavix {

namespace {

// A melody of exactly `length` characters.
std::string MelodyOfLength(std::size_t length) {
  std::mt19937 rng(299);
  std::string text = TypicalMelody(rng, length);
  text.resize(length);
  return text;
}

void BM_ConvertMelody(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertMelody(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ConvertMelodyInto(benchmark::State& state, const std::string& text) {
  char out[kConvertMelodyCapacity];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertMelodyInto(text, out));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(BM_ConvertMelody, Short, std::string("1 2#8 3*88 0"));
BENCHMARK_CAPTURE(BM_ConvertMelody, Typical299, MelodyOfLength(kMelodyMaxChars));
BENCHMARK_CAPTURE(BM_ConvertMelody, Ones299, std::string(kMelodyMaxChars, '1'));
BENCHMARK_CAPTURE(BM_ConvertMelodyInto, Short, std::string("1 2#8 3*88 0"));
BENCHMARK_CAPTURE(BM_ConvertMelodyInto, Typical299, MelodyOfLength(kMelodyMaxChars));
BENCHMARK_CAPTURE(BM_ConvertMelodyInto, Ones299, std::string(kMelodyMaxChars, '1'));

}  // namespace

}  // namespace quavix

BENCHMARK_MAIN();

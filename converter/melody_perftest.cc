// Speed of one conversion pass, on a short melody and on the longest one.
#include "melody.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// A melody of `length` characters made of tokens of every form, each closed
// by a space, as a user would type them.
std::string TypicalMelody(std::size_t length) {
  static const char* const kTokens[] = {"1",   "2#",   "3*",   "4#*",   "58", "6#8", "7*8", "1#*8",
                                        "288", "3#88", "4*88", "5#*88", "0",  "08",  "088"};
  std::mt19937 rng(299);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
  std::string text;
  while (text.size() < length) text += std::string(kTokens[pick(rng)]) + " ";
  text.resize(length);
  return text;
}

void BM_ConvertMelody(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertMelody(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(BM_ConvertMelody, Short, std::string("1 2#8 3*88 0"));
BENCHMARK_CAPTURE(BM_ConvertMelody, Typical299, TypicalMelody(kMelodyMaxChars));
BENCHMARK_CAPTURE(BM_ConvertMelody, Ones299, std::string(kMelodyMaxChars, '1'));

}  // namespace

BENCHMARK_MAIN();

// Speed of the batch conversion over a collection held in memory, beside
// ConvertMelody line by line and a plain byte pass over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "converter/batch.h"
#include "converter/melody.h"
#include "converter/testing/melody_sample.h"

namespace quavix {
namespace {

// 4 MiB of melodies of 20 to 280 characters, one a line.
const std::string& Collection() {
  static const std::string text = [] {
    std::mt19937 rng(64);
    std::uniform_int_distribution<std::size_t> length(20, 280);
    std::string all;
    while (all.size() < (4u << 20)) all += TypicalMelody(rng, length(rng)) + '\n';
    return all;
  }();
  return text;
}

// ConvertLines with the classification `variant`.
void BM_ConvertLines(benchmark::State& state, std::string_view variant) {
  UseBatchVariant(variant);
  const std::string& text = Collection();
  std::vector<char> out(ConvertedLinesCapacity(text.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertLines(text, out.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ConvertMelodyByLine(benchmark::State& state) {
  const std::string& text = Collection();
  std::vector<char> out(ConvertedLinesCapacity(text.size()));
  for (auto _ : state) {
    char* o = out.data();
    for (const char* p = text.data(); p < text.data() + text.size();) {
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', text.size()));
      const std::string_view converted = ConvertMelody({p, static_cast<std::size_t>(newline - p)});
      std::memcpy(o, converted.data(), converted.size());
      o += converted.size();
      *o++ = '\n';
      p = newline + 1;
    }
    benchmark::DoNotOptimize(o);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// What tr '0-7' 'a-h' does to every byte.
void BM_BytePass(benchmark::State& state) {
  const std::string& text = Collection();
  std::vector<char> out(text.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = text[i];
      out[i] = static_cast<char>(static_cast<unsigned>(c - '0') < 8u ? c + ('a' - '0') : c);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// One run of ConvertLines for each classification the processor runs.
const bool kRegistered = [] {
  for (std::string_view variant : BatchVariants()) {
    benchmark::RegisterBenchmark(("BM_ConvertLines/" + std::string(variant)).c_str(),
                                 BM_ConvertLines, variant)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();
BENCHMARK(BM_ConvertMelodyByLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytePass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quavix

BENCHMARK_MAIN();

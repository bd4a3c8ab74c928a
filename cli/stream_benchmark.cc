// Throughput of quavix-convert's batch conversion (--lines) over a large
// generated collection, output thrown away.
#include "cli/parallel.h"
#include "cli/stream.h"
#include "converter/testing/melody_sample.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quavix {

namespace {

// A collection of `size` bytes: melodies of 20 to 280 characters, one a line.
std::string WriteCollection(std::size_t size) {
  // The fixed seed gives the same collection on each run, so timings can be compared.
  std::mt19937 rng(64);
  std::uniform_int_distribution<std::size_t> length(20, 280);
  const std::string path =
      (std::filesystem::temp_directory_path() / "quavix-convert-perftest.txt").string();
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  // Lines are written whole, so the file passes `size` by less than one line.
  while (written < size) {
    std::string line = TypicalMelody(rng, length(rng));
    line += '\n';
    out << line;
    written += line.size();
  }
  // Leaving the function closes `out`, which flushes the last lines before the caller reads the
  // file.
  return path;
}

// Only the loop over `state` is timed; writing the collection and removing it stay outside.
void BM_ConvertLines(benchmark::State& state) {
  // The argument counts MiB: 64 << 20 is 67,108,864 bytes.
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string path = WriteCollection(size);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    Output out(null_fd, "/dev/null");
    // Flush() and not Close(), which would close the descriptor that the next iteration writes to.
    if (ConvertInput(path.c_str(), true, out) != InputStatus::kDone || !out.Flush()) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  close(null_fd);
  std::remove(path.c_str());
}

// The same with the batch conversion on state.range(1) threads.
void BM_BatchConversion(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string path = WriteCollection(size);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    Output out(null_fd, "/dev/null");
    BatchConversion batch(static_cast<int>(state.range(1)), true, out);
    const InputStatus status = batch.Convert(path.c_str());
    // Finish() comes before the status is tested, so it runs after a failed Convert() too, and
    // before the last Flush().
    batch.Finish();
    if (status != InputStatus::kDone || !out.Flush()) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  close(null_fd);
  std::remove(path.c_str());
}

BENCHMARK(BM_ConvertLines)->Arg(64)->Unit(benchmark::kMillisecond);
// One thread gives the baseline for DefaultJobs() threads. Real time is measured because the main
// thread's CPU time would leave out work done on other threads.
BENCHMARK(BM_BatchConversion)
    ->Args({64, 1})
    ->Args({64, DefaultJobs()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace quavix

BENCHMARK_MAIN();

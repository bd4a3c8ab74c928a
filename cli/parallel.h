// The Sendo conversion of quavix-convert's inputs with the batch conversion,
// on the calling thread or on several: the same output and the same
// messages, in the same order, whatever the number of threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/stream.h"
#include "melody/session.h"
#include "notation/notations.h"

namespace quavix {

// The most threads converting by default.
inline constexpr int kMaxDefaultJobs = 8;

// The number of threads converting by default: one for each processor, at
// most kMaxDefaultJobs.
int DefaultJobs();

// Converts inputs one after the other, as ConvertInput does, into `out`.
// With one job the calling thread converts each block as it reads it. With
// more, the input is cut into blocks at line boundaries (without `lines`,
// at input boundaries) that `jobs` threads convert while the calling thread
// reads the next ones and a thread of its own writes the converted ones to
// `out` in order, until Finish(); a bounded number of blocks are in flight,
// so the memory used does not depend on the input. A line longer than a
// block goes through the streaming reader. With `lines`, a large regular
// file is mapped instead (kMapAtLeast): the threads convert its lines where
// they are, in turn, and the calling thread writes them.
class BatchConversion {
 public:
  // With `watch_notation`, the first melody of each input that is not blank
  // is checked for another notation (cli/notation_hint.h), with a warning in its
  // place among the messages.
  BatchConversion(int jobs, bool lines, Output& out, bool watch_notation = false);
  BatchConversion(const BatchConversion&) = delete;
  BatchConversion& operator=(const BatchConversion&) = delete;
  // Finishes, and stops the threads.
  ~BatchConversion();

  // Converts the input `path` ("-" for standard input). Some of it may be
  // still in flight when this returns; the messages about it come out in
  // their place all the same. Reading stops once writing has failed.
  InputStatus Convert(const char* path);
  // Writes everything still in flight; after it messages go straight to
  // standard error again. Call it before using `out` again, and convert
  // nothing more.
  void Finish();
  // Writing has failed: as out.failed(), which another thread writes to
  // until Finish().
  bool failed() const;

 private:
  class Pipeline;
  bool lines_;
  bool watch_notation_;
  Output& out_;
  std::unique_ptr<Pipeline> pipeline_;  // null with one job
  std::unique_ptr<char[]> converted_;   // with one job: a block converted
};

// The lines of inputs in a text notation converted with RunSession on
// several threads, as the line-by-line conversion converts them: the lines
// that ReadLongMelodies reads go to `jobs` threads in batches, each worker
// says what each line's conversion gave (ReportOutcomes, its messages kept)
// and makes its output line, and the calling thread writes the messages and
// the lines in the order of the lines, with the messages said while reading
// in their place among them: the output and the messages of one thread. A
// bounded number of batches and bytes are in flight.
class SessionLines {
 public:
  // Lines of `from`, each kept to its first `keep` characters, written in
  // the text notation `to` into `out`.
  SessionLines(int jobs, std::size_t keep, const NotationRow& from, const NotationRow& to,
               Output& out);
  SessionLines(const SessionLines&) = delete;
  SessionLines& operator=(const SessionLines&) = delete;
  // Finishes, and stops the threads.
  ~SessionLines();

  // Converts the lines of the input `path` ("-" for standard input) with
  // `options` (each line's length set in it). Some of them may still be in
  // flight when this returns. Reading stops once writing has failed.
  InputStatus Convert(const char* path, const SessionOptions& options);
  // Writes everything still in flight; after it messages go straight to
  // standard error again. Call it before using `out` again.
  void Finish();
  // A line could not be converted (and gave an empty line): so far, or in
  // all once finished.
  bool melody_failed() const { return melody_failed_; }

 private:
  class Pipeline;
  std::unique_ptr<Pipeline> pipeline_;
  bool melody_failed_ = false;
};

// Threads that work together at what the calling thread waits for, such as
// the samples of a WAV file's pitch (WavWriter::SetParallel). Where the
// system gives fewer threads than asked, the others do it all, down to the
// calling thread alone.
class WorkerPool {
 public:
  // The calling thread and `threads` - 1 more.
  explicit WorkerPool(int threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // Runs `work(begin, end)` over parts that make [0, count), on the threads
  // and the calling one, and returns once all are done.
  void Run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work);

 private:
  // Starts `threads` - 1 threads.
  void StartThreads(int threads);
  // Does parts of the work of round `round` while there are some.
  void DoParts(std::uint64_t round);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(std::size_t, std::size_t)>* work_ = nullptr;
  std::uint64_t round_ = 0;
  std::size_t count_ = 0, parts_ = 0, next_ = 0, done_ = 0;
  bool stopping_ = false;
};

}  // namespace quavix

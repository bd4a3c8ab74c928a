// The Sendo conversion of quavix-convert's inputs with the batch conversion,
// on the calling thread or on several: the same output and the same
// messages, in the same order, whatever the number of threads.
#pragma once

#include <memory>

#include "cli/stream.h"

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
  // is checked for another notation (cli/plain.h), with a warning in its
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

}  // namespace quavix

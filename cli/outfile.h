// Output files: written whole or not at all, and told apart from the inputs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/stream.h"

namespace quavix {

// A file that replaces its target only once written whole. The bytes go to a
// temporary file beside the target, renamed over it by Commit(); until then
// the target is untouched (absent, or the old file intact), and a failure,
// the writer's end without Commit(), or any signal that ends the program
// remove the temporary file, a failure before it is reported. A target that exists and is not a
// regular file (a device such as /dev/null, a FIFO) is written directly. Failures are reported as
// "NAME: write error: REASON".
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Starts writing `path`; false when it cannot.
  bool Open(const std::string& path);
  // Where the bytes go, once open.
  Output& out() { return *out_; }
  // Writes what is left and puts the file in place; false when it cannot.
  bool Commit();

 private:
  std::string path_;    // as the user wrote it, for the messages
  std::string target_;  // the file to replace, symbolic links followed
  std::string temporary_;
  int fd_ = -1;  // the temporary file's, until Commit()
  std::unique_ptr<Output> out_;
};

// Whether the outputs `outputs` (file names) may be written without
// destroying what the program reads or writes elsewhere: none is the same
// file as one of `inputs` ("-" for standard input), as standard output, or
// as another output. Regular files are compared by identity, names of files
// that do not exist yet by their absolute, normalised form. Reports the first
// clash as a bad command line and returns false.
bool OutputsApart(const std::vector<const char*>& outputs, const std::vector<const char*>& inputs);

// Writes `bytes` to `path` through an OutputFile.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quavix

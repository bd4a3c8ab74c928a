// Streaming conversion of whole inputs (files or standard input) for
// quavix-convert: reading melodies in fixed-size blocks, and buffered output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/message.h"
#include "cli/platform.h"
#include "converter/melody.h"

namespace quavix {

// Name under which messages mention standard input, to be translated.
inline constexpr const char kStdinName[] = N_("standard input");

// How messages name the input `path`: itself, or standard input for "-".
const char* InputName(const char* path);

// Size of the read and write blocks. The memory used never depends on the
// size of an input.
constexpr std::size_t kIoBlockSize = 256 * 1024;

// One melody of an input.
struct Melody {
  // Its first kMelodyMaxChars characters at most: all the converter uses
  // (more with ReadLongMelodies).
  std::string_view text;
  // Its full length in characters, newline excluded.
  std::uint64_t length;
  // The line of the input on which it starts, from 1.
  std::uint64_t line;
};

// Buffered writer over a file descriptor; `name` is how messages call it.
// After the first failed write it drops everything else; the failure is
// reported once, by Flush() or Close().
class Output {
 public:
  // A text this long or longer is written as it is, after what is buffered,
  // instead of being copied into the buffer.
  static constexpr std::size_t kWrittenAsItIs = kIoBlockSize / 4;

  Output(int fd, const char* name);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Write(std::string_view text) {
    if (text.size() <= kIoBlockSize - used_ && text.size() < kWrittenAsItIs) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      WriteInParts(text);
    }
  }
  void Put(char c) {
    if (used_ == kIoBlockSize) Drain();
    buffer_[used_++] = c;
  }
  // Writes what is buffered; on a terminal this happens after every line.
  void EndLine() {
    if (line_buffered_) Drain();
  }
  // Writes what is buffered. False, with a message on standard error, when
  // a write has failed.
  bool Flush();
  // Writes what is buffered; false when a write has failed, which the next
  // Flush() or Close() reports.
  bool FlushUnreported() {
    Drain();
    return error_ == 0;
  }
  // Flushes and closes the descriptor; false as for Flush(), or when
  // closing reports a failure.
  bool Close();
  bool failed() const { return error_ != 0; }
  // Whether everything buffered is written after every line (a terminal).
  bool line_buffered() const { return line_buffered_; }

 private:
  void WriteInParts(std::string_view text);
  // Writes `text` to the descriptor, unless a write has failed already.
  void Send(std::string_view text);
  void Drain();
  bool ReportFailure();

  int fd_;
  const char* name_;
  bool line_buffered_;
  int error_ = 0;
  bool reported_ = false;
  std::size_t used_ = 0;
  std::unique_ptr<char[]> buffer_;
};

enum class InputStatus {
  kDone,        // read to its end
  kUnreadable,  // could not be opened or read; reported on standard error
  kStopped,     // the handler asked to stop
};

// What to do with each melody of an input; returns false to stop reading.
using MelodyHandler = std::function<bool(const Melody&)>;

// Reads the input `path` ("-" for standard input) and hands its melodies to
// `handle` in order: the whole content as one melody, or with `lines` every
// line, a CR before the LF included in its text and a last line without a
// newline included too. A melody longer than kMelodyMaxChars is reported on
// standard error before it is handed on.
InputStatus ReadMelodies(const char* path, bool lines, const MelodyHandler& handle);

// What to do with complete lines of an input handed over together: `lines`
// (each ended by '\n'), the first of them on line `first_line` of the input
// that messages call `name`. Returns how many lines there were (the handler
// may know it from its own work on them), or nothing to stop reading.
using LinesHandler = std::function<std::optional<std::uint64_t>(
    std::string_view lines, std::uint64_t first_line, const char* name)>;

// Where to read the next block of an input: room for kIoBlockSize bytes
// that stays as it is until the next call, at least.
using BlockArea = std::function<char*()>;

// The smallest input that ReadMelodies may hand to a MappedHandler.
constexpr std::size_t kMapAtLeast = 4 * kIoBlockSize;

// What to do with an input mapped whole into memory, which messages call
// `name`: read its melodies as ReadMelodies does.
using MappedHandler =
    std::function<InputStatus(std::unique_ptr<MappedFile> file, const char* name)>;

// ReadMelodies where, with `lines`, the lines that lie whole within a block
// read go to `handle_lines` together; a line that goes on past the end of a
// block still goes to `handle`. Warning about the long lines among those
// handed together is up to `handle_lines`. With a `block_area`, each block
// is read where it says, so that the lines handed together can be used
// where they are, without a copy. With a `handle_mapped` and `lines`, a
// regular file of kMapAtLeast bytes or more that the system maps goes to it
// instead, once opened.
InputStatus ReadMelodies(const char* path, bool lines, const MelodyHandler& handle,
                         const LinesHandler& handle_lines, const BlockArea& block_area = {},
                         const MappedHandler& handle_mapped = {});

// Warns on standard error that `melody` of the input `name` is longer than
// kMelodyMaxChars characters and that only the first ones are converted.
void WarnTooLong(const char* name, const Melody& melody);

// As ReadMelodies, but nothing is said of a melody longer than the window
// takes: its `length` tells.
InputStatus ReadKeypadMelodies(const char* path, bool lines, const MelodyHandler& handle);

// As ReadKeypadMelodies, but each melody's text holds its first `keep`
// bytes as they are, and its `length` counts bytes: for a front end that
// makes the window's text of them itself (WindowText) and wants to know
// which bytes each character came from.
InputStatus ReadKeypadBytes(const char* path, bool lines, std::size_t keep,
                            const MelodyHandler& handle);

// As ReadMelodies, but each melody's text holds its first `keep` characters
// and nothing is said of a longer melody: its `length` tells. For the text
// notations, whose readers count lines so, a CR alone ends a line too (kept
// in its text, as the CR of a CR LF is).
InputStatus ReadLongMelodies(const char* path, bool lines, std::size_t keep,
                             const MelodyHandler& handle);

// Converts every melody of the input `path` and writes each result followed
// by a newline to `out`.
InputStatus ConvertInput(const char* path, bool lines, Output& out);

}  // namespace quavix

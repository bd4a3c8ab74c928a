#include "cli/stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "cli/message.h"
#include "cli/outcomes.h"
#include "cli/platform.h"
#include "cli/window_text.h"
#include "converter/batch.h"

namespace quavix {

namespace {

// The block being read. One input is read at a time.
char read_block[kIoBlockSize];

}  // namespace

void WarnTooLong(const char* name, const Melody& melody) {
  // The line on which the melody is cut: a melody made of a whole input may
  // span several lines.
  const std::uint64_t cut_line =
      melody.line + std::count(melody.text.begin(), melody.text.end(), '\n');
  Warning("%s", CutSaid(name, static_cast<unsigned long long>(cut_line),
                        static_cast<unsigned long long>(melody.length), ProgramWords())
                    .c_str());
}

namespace {

// A melody that goes on past the end of a block: its first `keep` bytes
// and its length so far in bytes; or, for a keypad melody of one line, as
// the window counts and cuts it.
class Pending {
 public:
  Pending(std::size_t keep, bool as_window, TextEncoding encoding)
      : keep_(keep), as_window_(as_window), window_(encoding, false) {}
  void Add(const char* text, std::size_t length) {
    if (as_window_) {
      window_.Add(text, length);
      return;
    }
    text_.append(text, std::min(length, keep_ - text_.size()));
    length_ += length;
  }
  // Nothing added since the last Clear().
  bool empty() const { return as_window_ ? window_.empty() : length_ == 0; }
  // The melody has ended: text() and length() are its own.
  void Finish() {
    if (as_window_) window_.Finish();
  }
  void Clear() {
    text_.clear(), length_ = 0;
    window_.Clear();
  }
  std::string_view text() const { return as_window_ ? window_.text() : text_; }
  std::uint64_t length() const { return as_window_ ? window_.length() : length_; }

 private:
  std::size_t keep_;
  bool as_window_;
  std::string text_;
  std::uint64_t length_ = 0;
  WindowText window_;
};

// Closes a descriptor it owns on every way out.
class InputFile {
 public:
  explicit InputFile(const char* path)
      : fd_(std::strcmp(path, "-") == 0 ? STDIN_FILENO : OpenInputFile(path)),
        owned_(fd_ != STDIN_FILENO) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (owned_ && fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

const char* InputName(const char* path) {
  return std::strcmp(path, "-") == 0 ? _(kStdinName) : ShownNameText(path);
}

Output::Output(int fd, const char* name)
    : fd_(fd), name_(name), line_buffered_(IsTerminal(fd)), buffer_(new char[kIoBlockSize]) {}

void Output::WriteInParts(std::string_view text) {
  if (!line_buffered_ && text.size() >= kWrittenAsItIs) {
    Drain();
    Send(text);
    return;
  }
  while (!text.empty()) {
    if (used_ == kIoBlockSize) Drain();
    const std::size_t take = std::min(text.size(), kIoBlockSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), take);
    used_ += take;
    text.remove_prefix(take);
  }
}

void Output::Send(std::string_view text) {
  const char* p = text.data();
  std::size_t left = error_ == 0 ? text.size() : 0;
  while (left > 0) {
    const std::ptrdiff_t n = WriteSome(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Output::Drain() {
  Send({buffer_.get(), used_});
  used_ = 0;
}

bool Output::ReportFailure() {
  if (error_ == 0) return true;
  if (!reported_) Message(error_, _("%s: write error"), name_);
  reported_ = true;
  return false;
}

bool Output::Flush() {
  Drain();
  return ReportFailure();
}

bool Output::Close() {
  Drain();
  // A descriptor that was never open is only a failure if something had to
  // be written to it, and then the write has failed already.
  if (close(fd_) != 0 && errno != EBADF && errno != EINTR && error_ == 0) error_ = errno;
  return ReportFailure();
}

namespace {

// ReadMelodies and ReadLongMelodies with the handler known at compile time,
// so that it can be inlined in the loop over the lines. Keeps the first
// `keep` characters of each melody, as the window counts them when `keypad`;
// `warn` reports a longer one. With `cr_ends`, a CR alone ends a line too.
// With a `handle_lines` other than nullptr, the lines within a block go to
// it together.
// With a `block_area`, each block is read where it says; with a
// `handle_mapped`, a file that maps goes to it.
template <typename Handler, typename LinesHandler = std::nullptr_t>
InputStatus ReadMelodiesWith(const char* path, bool lines, std::size_t keep, bool keypad,
                             bool cr_ends, bool warn, Handler&& handle,
                             LinesHandler&& handle_lines = nullptr,
                             const BlockArea* block_area = nullptr,
                             const MappedHandler* handle_mapped = nullptr) {
  const char* name = InputName(path);
  const InputFile input(path);
  if (input.fd() < 0) {
    Message(errno, _("%s: cannot open"), name);
    return InputStatus::kUnreadable;
  }
  // Standard output writing into this very input would make it grow without
  // end.
  static const std::optional<FileId> output_file = RegularFileOn(STDOUT_FILENO);
  if (output_file && RegularFileOn(input.fd()) == output_file) {
    Message(0, _("%s: input file is output file"), name);
    return InputStatus::kUnreadable;
  }
  if (lines && handle_mapped != nullptr && *handle_mapped) {
    if (std::unique_ptr<MappedFile> file = MapFile(input.fd(), kMapAtLeast))
      return (*handle_mapped)(std::move(file), name);
  }

  // A file that shrinks while it is read has lost bytes that were to come,
  // or some of those read: its end is not the melody's.
  const std::optional<std::uint64_t> size_at_first = RegularFileSize(input.fd());

  std::uint64_t line = 1;
  auto emit = [&](std::string_view text, std::uint64_t length) {
    const Melody melody{text, length, line++};
    if (warn && length > keep) WarnTooLong(name, melody);
    return handle(melody);
  };

  // A keypad melody made of a whole input, as the window would hold it; or
  // a melody that goes on past the end of a block, its bytes counted as they
  // are.
  // A keypad melody of one line, as the window would hold it, too.
  const bool as_window = !lines && keypad;
  const TextEncoding encoding = InputEncoding();
  WindowText whole(encoding, true);
  Pending pending(keep, lines && keypad, encoding);
  char last = 0, before_last = 0;
  // The lines of a text notation end at a CR alone too, as its readers
  // count lines; a CR that ends a block is held until the next byte tells.
  const bool cr_ends_lines = lines && cr_ends;
  bool held_cr = false;
  for (;;) {
    char* const block = block_area != nullptr && *block_area ? (*block_area)() : read_block;
    const ssize_t n = read(input.fd(), block, kIoBlockSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      Message(errno, _("%s: read error"), name);
      return InputStatus::kUnreadable;
    }
    if (n == 0) {
      const std::optional<std::uint64_t> size = RegularFileSize(input.fd());
      if (size_at_first && size && *size < *size_at_first) {
        Message(0, _("%s: file truncated while it was read"), name);
        return InputStatus::kUnreadable;
      }
      break;
    }
    const char* p = block;
    const char* const end = block + n;
    if (as_window) {
      whole.Add(p, end - p);
      continue;
    }
    if (!lines) {
      pending.Add(p, end - p);
      // The last two bytes so far, for the line break that may end it.
      for (const char* q = std::max(p, end - 2); q < end; ++q) before_last = last, last = *q;
      continue;
    }
    if (held_cr) {
      held_cr = false;
      // A CR LF split by the block's end, or a CR alone.
      if (*p == '\n') ++p;
      pending.Finish();
      const bool go_on = emit(pending.text(), pending.length());
      pending.Clear();
      if (!go_on) return InputStatus::kStopped;
    }
    while (p < end) {
      if constexpr (!std::is_null_pointer_v<std::remove_reference_t<LinesHandler>>) {
        // The last newline of the block (memrchr is not on every system; it
        // is near the end).
        const std::size_t at =
            pending.empty() ? std::string_view(p, end - p).rfind('\n') : std::string_view::npos;
        const char* const last = at != std::string_view::npos ? p + at : nullptr;
        if (last != nullptr) {
          const std::string_view whole_lines(p, last + 1 - p);
          const std::optional<std::uint64_t> handled = handle_lines(whole_lines, line, name);
          if (!handled) return InputStatus::kStopped;
          line += *handled;
          p = last + 1;
          continue;
        }
      }
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
      // Where the line goes on after its end, its end's CR kept in its text
      // as a CR LF's is.
      const char* next = newline != nullptr ? newline + 1 : nullptr;
      if (cr_ends_lines) {
        const char* const before = newline != nullptr ? newline : end;
        const char* const cr = static_cast<const char*>(std::memchr(p, '\r', before - p));
        if (cr != nullptr && cr + 1 == end) {
          pending.Add(p, end - p);
          held_cr = true;
          break;
        }
        if (cr != nullptr && cr + 1 != newline) newline = cr + 1, next = cr + 1;
      }
      if (newline == nullptr) {
        pending.Add(p, end - p);
        break;
      }
      const std::size_t length = newline - p;
      bool go_on;
      if (pending.empty() && (length <= keep || !keypad)) {
        // The whole line is in this block, and as long as its bytes.
        go_on = emit({p, std::min(length, keep)}, length);
      } else {
        pending.Add(p, length);
        pending.Finish();
        go_on = emit(pending.text(), pending.length());
        pending.Clear();
      }
      if (!go_on) return InputStatus::kStopped;
      p = next;
    }
  }
  // The whole content, or a last line without a newline.
  if (as_window) {
    whole.Finish();
    if (!emit(whole.text(), whole.length())) return InputStatus::kStopped;
  } else if (!lines || !pending.empty()) {
    pending.Finish();
    std::uint64_t length = pending.length();
    // A whole input's length leaves out the line break that ends it (LF,
    // CR LF or CR), as the window's count does.
    if (!lines && (last == '\n' || last == '\r'))
      length -= last == '\n' && before_last == '\r' ? 2 : 1;
    if (!emit(pending.text(), length)) return InputStatus::kStopped;
  }
  return InputStatus::kDone;
}

}  // namespace

InputStatus ReadMelodies(const char* path, bool lines, const MelodyHandler& handle) {
  return ReadMelodiesWith(path, lines, kMelodyMaxChars, true, false, true, handle);
}

InputStatus ReadKeypadMelodies(const char* path, bool lines, const MelodyHandler& handle) {
  return ReadMelodiesWith(path, lines, kMelodyMaxChars, true, false, false, handle);
}

InputStatus ReadKeypadBytes(const char* path, bool lines, std::size_t keep,
                            const MelodyHandler& handle) {
  return ReadMelodiesWith(path, lines, keep, false, false, false, handle);
}

InputStatus ReadLongMelodies(const char* path, bool lines, std::size_t keep,
                             const MelodyHandler& handle) {
  return ReadMelodiesWith(path, lines, keep, false, true, false, handle);
}

InputStatus ReadMelodies(const char* path, bool lines, const MelodyHandler& handle,
                         const LinesHandler& handle_lines, const BlockArea& block_area,
                         const MappedHandler& handle_mapped) {
  return ReadMelodiesWith(path, lines, kMelodyMaxChars, true, false, true, handle, handle_lines,
                          &block_area, &handle_mapped);
}

InputStatus ConvertInput(const char* path, bool lines, Output& out) {
  return ReadMelodiesWith(path, lines, kMelodyMaxChars, true, false, true,
                          [&out](const Melody& melody) {
                            out.Write(ConvertMelody(melody.text));
                            out.Put('\n');
                            out.EndLine();
                            return !out.failed();
                          });
}

}  // namespace quavix

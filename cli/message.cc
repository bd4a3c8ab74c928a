#include "cli/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace quavix {

namespace {

MessageSink* message_sink = nullptr;

}  // namespace

void SetMessageSink(MessageSink* sink) {
  message_sink = sink;
}

void WriteMessageLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Message(int errnum, const char* format, ...) {
  // A sink gets the whole line; if it cannot be held, it goes out at once.
  char* held = nullptr;
  std::size_t held_size = 0;
  FILE* out = message_sink != nullptr ? open_memstream(&held, &held_size) : nullptr;
  if (out == nullptr) out = stderr;
  std::fprintf(out, "%s: ", kProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  // TRANSLATORS: what comes before the system's reason for a failure.
  if (errnum != 0) std::fprintf(out, _(": %s"), ErrorText(errnum));
  std::fputc('\n', out);
  if (out != stderr) {
    std::fclose(out);
    message_sink->Take({held, held_size});
    std::free(held);
  }
}

}  // namespace quavix

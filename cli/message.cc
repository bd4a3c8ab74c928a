#include "cli/message.h"

#include <cstdarg>
#include <cstdio>

namespace quavix {

namespace {

MessageSink* message_sink = nullptr;

std::string FormatList(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace

void SetMessageSink(MessageSink* sink) {
  message_sink = sink;
}

void WriteMessageLine(std::string_view line) {
  WriteText(stderr, line);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatList(format, args);
  va_end(args);
  return text;
}

void Message(int errnum, const char* format, ...) {
  std::string line = std::string(kProgramName) + ": ";
  va_list args;
  va_start(args, format);
  line += FormatList(format, args);
  va_end(args);
  // TRANSLATORS: what comes before the system's reason for a failure.
  if (errnum != 0) line += Format(_(": %s"), ErrorText(errnum));
  line += '\n';
  // A sink gets the whole line, to write it later in its place.
  if (message_sink != nullptr) {
    message_sink->Take(line);
  } else {
    WriteText(stderr, line);
  }
}

}  // namespace quavix

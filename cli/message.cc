#include "cli/message.h"

#include <cstdarg>
#include <cstdio>

namespace quavix {

namespace {

MessageSink* message_sink = nullptr;
bool quiet = false;

std::string FormatList(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Writes one line of a message, its newline included.
void Say(const std::string& line) {
  // A sink gets the whole line, to write it later in its place.
  if (message_sink != nullptr) {
    message_sink->Take(line);
  } else {
    WriteText(stderr, line);
  }
}

// "quavix-convert: MESSAGE[: REASON]" and a newline.
std::string Said(int errnum, const char* format, va_list args) {
  std::string line = std::string(kProgramName) + ": " + FormatList(format, args);
  // TRANSLATORS: what comes before the system's reason for a failure.
  if (errnum != 0) line += Format(_(": %s"), ErrorText(errnum));
  return line + '\n';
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

void SetQuiet(bool on) {
  quiet = on;
}

void Message(int errnum, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = Said(errnum, format, args);
  va_end(args);
  Say(line);
}

void Warning(const char* format, ...) {
  if (quiet) return;
  va_list args;
  va_start(args, format);
  const std::string line = Said(0, format, args);
  va_end(args);
  Say(line);
}

void LocatedWarning(const char* file, unsigned long long line, unsigned long long column,
                    const char* format, ...) {
  if (quiet) return;
  va_list args;
  va_start(args, format);
  const std::string what = FormatList(format, args);
  va_end(args);
  // TRANSLATORS: a problem at a place of a file, as compilers write it:
  // FILE:LINE:COLUMN: warning: WHAT. Editors read what comes before the
  // third colon; the word "warning" may be translated.
  Say(Format(_("%s:%llu:%llu: warning: %s"), file, line, column, what.c_str()) + '\n');
}

}  // namespace quavix

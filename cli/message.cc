#include "cli/message.h"

#include <cstdarg>
#include <cstdio>
#include <forward_list>
#include <mutex>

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

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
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

std::string ShownName(std::string_view name) {
  bool plain = true;
  for (char c : name) plain = plain && !IsControl(c);
  if (plain) return std::string(name);
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    if (IsControl(name[i])) {
      shown += "$'";
      for (; i < name.size() && IsControl(name[i]); ++i) {
        static const char kNamed[] = "abtnvfr";  // \a (7) to \r (13)
        const unsigned char c = static_cast<unsigned char>(name[i]);
        char octal[8];
        if (c >= 7 && c <= 13) {
          shown += '\\';
          shown += kNamed[c - 7];
        } else {
          std::snprintf(octal, sizeof octal, "\\%03o", c);
          shown += octal;
        }
      }
      shown += '\'';
    } else {
      shown += '\'';
      for (; i < name.size() && !IsControl(name[i]); ++i) {
        if (name[i] == '\'') {
          shown += "'\\''";
        } else {
          shown += name[i];
        }
      }
      shown += '\'';
    }
  }
  return shown;
}

const char* ShownNameText(const char* name) {
  const std::string shown = ShownName(name);
  if (shown == name) return name;
  static std::mutex mutex;
  static std::forward_list<std::string> kept;
  const std::lock_guard<std::mutex> lock(mutex);
  kept.push_front(shown);
  return kept.front().c_str();
}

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

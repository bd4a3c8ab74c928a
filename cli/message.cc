#include "cli/message.h"

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <forward_list>
#include <mutex>

namespace quavix {

namespace {

MessageSink* message_sink = nullptr;
thread_local MessageSink* thread_message_sink = nullptr;
bool quiet = false;

// Appends `format` of `args` to `text` as vsnprintf writes it, when the
// format holds no conversion but %s (of a string), %d, %zu, %llu and %%,
// as most messages: false, with `args` taken in part, for any other.
bool AppendPlain(std::string& text, const char* format, va_list args) {
  for (const char* at = format;;) {
    const char* const percent = std::strchr(at, '%');
    if (percent == nullptr) {
      text += at;
      return true;
    }
    text.append(at, percent);
    const char* const conversion = percent + 1;
    char digits[24];
    std::to_chars_result written{digits, {}};
    if (conversion[0] == '%') {
      text += '%';
      at = conversion + 1;
    } else if (conversion[0] == 's') {
      const char* const string = va_arg(args, const char*);
      if (string == nullptr) return false;
      text += string;
      at = conversion + 1;
    } else if (conversion[0] == 'd') {
      written = std::to_chars(digits, digits + sizeof digits, va_arg(args, int));
      at = conversion + 1;
    } else if (conversion[0] == 'z' && conversion[1] == 'u') {
      written = std::to_chars(digits, digits + sizeof digits, va_arg(args, std::size_t));
      at = conversion + 2;
    } else if (conversion[0] == 'l' && conversion[1] == 'l' && conversion[2] == 'u') {
      written = std::to_chars(digits, digits + sizeof digits, va_arg(args, unsigned long long));
      at = conversion + 3;
    } else {
      return false;
    }
    text.append(digits, written.ptr);
  }
}

// Appends `format` of `args` to `text`.
void AppendFormatted(std::string& text, const char* format, va_list args) {
  va_list again, twice;
  va_copy(again, args);
  va_copy(twice, args);
  const std::size_t start = text.size();
  if (AppendPlain(text, format, args)) {
    va_end(again);
    va_end(twice);
    return;
  }
  text.resize(start);
  // Most messages fit in a line: formatted once, then again only when they
  // are longer.
  char line[512];
  const int size = std::vsnprintf(line, sizeof line, format, again);
  if (size > 0 && static_cast<std::size_t>(size) < sizeof line) {
    text.append(line, static_cast<std::size_t>(size));
  } else if (size > 0) {
    text.resize(start + static_cast<std::size_t>(size));
    std::vsnprintf(text.data() + start, static_cast<std::size_t>(size) + 1, format, twice);
  }
  va_end(again);
  va_end(twice);
}

std::string FormatList(const char* format, va_list args) {
  std::string text;
  AppendFormatted(text, format, args);
  return text;
}

// The bytes of the character that starts `name` at `i` when it is shown as
// it is: a printable ASCII character, or a whole UTF-8 sequence (the
// shortest, of a code point other than a surrogate) of a character other
// than a C1 control; 0 for a byte to quote: a control character, or a byte
// that is no part of such a sequence.
std::size_t PlainLength(std::string_view name, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
  const unsigned char first = byte(i);
  if (first < 0x80) return first < 0x20 || first == 0x7F ? 0 : 1;
  const std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                             : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4
                                                              : 0;
  if (length == 0 || name.size() - i < length) return 0;
  std::uint32_t code = first & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code <= 0x9F ? 0 : length;
}

// Writes one line of a message, its newline included.
void Say(const std::string& line) {
  // A sink gets the whole line, to write it later in its place.
  if (thread_message_sink != nullptr) {
    thread_message_sink->Take(line);
  } else if (message_sink != nullptr) {
    message_sink->Take(line);
  } else {
    WriteText(stderr, line);
  }
}

// "quavix-convert: MESSAGE[: REASON]" and a newline.
std::string Said(int errnum, const char* format, va_list args) {
  std::string line;
  line.reserve(160);
  line += kProgramName;
  line += ": ";
  AppendFormatted(line, format, args);
  // TRANSLATORS: what comes before the system's reason for a failure.
  if (errnum != 0) line += Format(_(": %s"), ErrorText(errnum));
  line += '\n';
  return line;
}

}  // namespace

std::string ShownName(std::string_view name) {
  bool plain = true;
  for (std::size_t i = 0, n; plain && i < name.size(); i += n)
    plain = (n = PlainLength(name, i)) > 0;
  if (plain) return std::string(name);
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    if (PlainLength(name, i) == 0) {
      shown += "$'";
      for (; i < name.size() && PlainLength(name, i) == 0; ++i) {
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
      for (std::size_t n; i < name.size() && (n = PlainLength(name, i)) > 0; i += n) {
        if (name[i] == '\'') {
          shown += "'\\''";
        } else {
          shown.append(name, i, n);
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

void SetThreadMessageSink(MessageSink* sink) {
  thread_message_sink = sink;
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

namespace {

// "FILE:LINE:COLUMN: " and `what`, as `located` (translated) puts them, on a
// line of its own.
void SayLocated(const char* located, const char* file, unsigned long long line,
                unsigned long long column, const char* format, va_list args) {
  const std::string what = FormatList(format, args);
  Say(Format(located, file, line, column, what.c_str()) + '\n');
}

}  // namespace

void LocatedWarning(const char* file, unsigned long long line, unsigned long long column,
                    const char* format, ...) {
  if (quiet) return;
  va_list args;
  va_start(args, format);
  // TRANSLATORS: a problem at a place of a file, as compilers write it:
  // FILE:LINE:COLUMN: warning: WHAT. Editors read what comes before the
  // third colon; the word "warning" may be translated.
  SayLocated(_("%s:%llu:%llu: warning: %s"), file, line, column, format, args);
  va_end(args);
}

void LocatedError(const char* file, unsigned long long line, unsigned long long column,
                  const char* format, ...) {
  va_list args;
  va_start(args, format);
  // TRANSLATORS: as FILE:LINE:COLUMN: warning: WHAT, for an error.
  SayLocated(_("%s:%llu:%llu: error: %s"), file, line, column, format, args);
  va_end(args);
}

void LocatedNote(const char* file, unsigned long long line, unsigned long long column,
                 const char* format, ...) {
  va_list args;
  va_start(args, format);
  // TRANSLATORS: as FILE:LINE:COLUMN: warning: WHAT, for what follows an
  // error.
  SayLocated(_("%s:%llu:%llu: note: %s"), file, line, column, format, args);
  va_end(args);
}

}  // namespace quavix

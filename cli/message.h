// The one way quavix-convert tells the user something on standard error, and
// the translation of everything it says.
//
// Every text meant for the user is written in English in the sources and
// goes through _() (or N_() where it must stay a constant, with _() applied
// where it is used), so that the user's locale chooses its language and its
// character set. The formats are plain printf formats.
#pragma once

#include <string>
#include <string_view>

#include "cli/platform.h"

namespace quavix {

// The program's name, as messages start with it.
inline constexpr const char kProgramName[] = "quavix-convert";

// Chooses the language and the character set of the messages after the
// user's locale (LC_ALL, LC_MESSAGES, LANG and LANGUAGE) and finds the
// program's message catalogue. Called once, before anything is said.
void SetUpMessages();

// `text` in the user's language and character set; `text` itself when there
// is no translation. The result lives as long as the program.
const char* Translate(const char* text) __attribute__((format_arg(1)));

// The form of `singular` or `plural` that the user's language takes for the
// number `n`, translated as Translate does.
const char* TranslatePlural(const char* singular, const char* plural, unsigned long n)
    __attribute__((format_arg(1))) __attribute__((format_arg(2)));

// The system's text for the errno value `errnum`, in the same language and
// character set as the program's own messages.
const char* ErrorText(int errnum);

// Writes "quavix-convert: MESSAGE" and a newline on standard error, MESSAGE
// being `format` filled in as printf does, followed by ": REASON" (as the
// language writes it) when `errnum` is not 0, REASON being ErrorText(errnum).
// `format` is to be translated already.
void Message(int errnum, const char* format, ...) QUAVIX_PRINTF_FORMAT(2, 3);

// Makes Warning and LocatedWarning say nothing (-q, --quiet); Message, for
// errors, still speaks.
void SetQuiet(bool quiet);

// Message(0, ...) for a warning: something the program did or will do and
// that the user may want to know, but not a failure. Nothing when quiet.
void Warning(const char* format, ...) QUAVIX_PRINTF_FORMAT(1, 2);

// Writes "FILE:LINE:COLUMN: warning: MESSAGE" and a newline, the form in
// which compilers name a place in a file so that editors can go to it,
// without the program's name; `format` as for Message. Nothing when quiet.
void LocatedWarning(const char* file, unsigned long long line, unsigned long long column,
                    const char* format, ...) QUAVIX_PRINTF_FORMAT(4, 5);

// LocatedWarning's "FILE:LINE:COLUMN: error: MESSAGE", said when quiet too.
void LocatedError(const char* file, unsigned long long line, unsigned long long column,
                  const char* format, ...) QUAVIX_PRINTF_FORMAT(4, 5);

// "FILE:LINE:COLUMN: note: MESSAGE", what follows an error, said when quiet
// too.
void LocatedNote(const char* file, unsigned long long line, unsigned long long column,
                 const char* format, ...) QUAVIX_PRINTF_FORMAT(4, 5);

// A file name as messages show it: as it is, unless it holds a control
// character (an escape sequence, a line break, a C1 control), which would
// act on the terminal, or bytes that are not UTF-8, which it would show
// garbled; then quoted for the shell as coreutils quotes it, each run of
// such bytes as $'...' in octal, the rest in single quotes:
// 'x'$'\033'']0;', $'\377\376''.txt'.
std::string ShownName(std::string_view name);

// ShownName(name), valid to the end of the program: `name` itself when it
// needs no quoting. For any thread.
const char* ShownNameText(const char* name);

// `format` filled in as printf does, for texts written with WriteText()
// (cli/platform.h), so that a console shows them in any code page.
std::string Format(const char* format, ...) QUAVIX_PRINTF_FORMAT(1, 2);

// Takes the lines of Message instead of standard error, to write them later
// in their place among other output (see SetMessageSink).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One message, its newline included.
  virtual void Take(std::string_view line) = 0;
};

// Makes Message hand its lines to `sink`; nullptr writes them on standard
// error again. Set and used by one thread.
void SetMessageSink(MessageSink* sink);

// Makes Message on the calling thread alone hand its lines to `sink`,
// whatever SetMessageSink set; nullptr undoes it.
void SetThreadMessageSink(MessageSink* sink);

// Writes a line that Message made on standard error, whatever the sink.
void WriteMessageLine(std::string_view line);

}  // namespace quavix

// Marks a text to translate and translates it.
#define _(text) ::quavix::Translate(text)
// Marks a text to translate where it is used later through _().
#define N_(text) text

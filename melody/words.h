// What a session's outcomes say, in one place for every front end: each
// outcome, remark and read error turned into its sentences, English printf
// formats (msgids of po/fr.po) translated by the front end's own catalogue
// (quavix-convert's gettext, libquavix's compiled catalogue), handed in as a
// Translation. The front ends keep only where the lines go and how a line or
// a column of their input is counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "melody/session.h"
#include "notation/text_error.h"

namespace quavix {

// The catalogue a front end hands in.
class Translation {
 public:
  // Nothing to release.
  virtual ~Translation() = default;
  // The translation of the msgid `text`; `text` itself when there is none.
  virtual const char* Text(const char* text) const __attribute__((format_arg(2))) = 0;
  // The form of `singular` or `plural` for `n`, translated.
  virtual const char* Plural(const char* singular, const char* plural, unsigned long n) const
      __attribute__((format_arg(2))) __attribute__((format_arg(3))) = 0;
};

// The melody whose outcomes are said, as its front end places it.
struct SaidInput {
  // The input's name, heading every line.
  const char* input = "";
  // The melody's text (the readers' offsets, lines and columns are in it).
  std::string_view text;
  // The input's line where the text starts.
  unsigned long long first_line = 1;
  // The column of `error` in `text`, in the characters the front end counts
  // (the readers count bytes).
  std::size_t (*column)(std::string_view text, const TextError& error) = nullptr;
  // A melody's name as the front end shows it.
  std::string (*name)(std::string_view name) = nullptr;
};

// One line said: an error, or a warning (which quavix-convert's -q
// silences), without the program's prefix.
struct SaidLine {
  // Whether the line is an error.
  bool error = false;
  // The line, translated.
  std::string text;
};

// What `outcome` of `input` says, in order: a visit of every kind of
// outcome (std::visit, no default), so that a new kind does not build until
// it has its words.
std::vector<SaidLine> OutcomeSaid(const Outcome& outcome, const SaidInput& input,
                                  const Translation& words);

// The lines of `error`, which kept `input` from being read: its line, its
// column and its bad token (or its byte, in a file of bytes) and what was
// expected, then the hint when the text is several RTTTL melodies.
std::vector<SaidLine> ReadErrorSaid(const TextError& error, const SaidInput& input,
                                    const Translation& words);

// Why a text could not be read, without where ("\"x\" is not an RTTTL note
// (...)"); empty for the errors of bytes (a MIDI file, a ringing tone) and
// for those that an outcome says.
std::string ReadErrorWhy(const TextError& error, const Translation& words);

// The line of an error of a MIDI file `input`, naming its byte; empty when
// `error` is not one of a MIDI file.
std::string MidiErrorSaid(const char* input, const TextError& error, const Translation& words);

// The hint that follows `error` of the melody `text` of `input` when the
// text holds an RTTTL melody on each line (did you mean --lines?); empty
// otherwise.
std::string LinesHint(const char* input, std::string_view text, const TextError& error,
                      const Translation& words);

// What is said of a keypad melody of `length` characters of `input`, cut on
// its line `line` to the window's first kMelodyMaxChars.
std::string CutSaid(const char* input, unsigned long long line, unsigned long long length,
                    const Translation& words);

// The bad token of an error as messages show it: printable ASCII as it is,
// every other byte as \xNN, cut after 40 bytes with "...".
std::string ShownToken(std::string_view token);

}  // namespace quavix

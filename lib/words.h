// The outcomes of a session in words, in a language the caller names: the
// messages quavix-convert writes for them, from the words they share
// (melody/words.h) and the same catalogue (po/fr.po, compiled in), with no
// global state and without the process's locale.
#pragma once

#include <string>
#include <string_view>

#include "melody/session.h"
#include "melody/words.h"

namespace quavix::library {

// The catalogue of one language: English, or French when the language's
// name says so ("fr", "fr_FR.UTF-8", "fr-CA").
class Words : public Translation {
 public:
  // Words in `language`, a locale's or a language's name; nullptr for
  // English.
  explicit Words(const char* language);

  // The translation of `text`, a msgid of the catalogue; `text` itself when
  // there is none.
  const char* Translate(const char* text) const __attribute__((format_arg(2)));
  // Translate, as the shared words ask for it.
  const char* Text(const char* text) const override { return Translate(text); }
  // The form of `singular` or `plural` for `n`, translated.
  const char* Plural(const char* singular, const char* plural, unsigned long n) const override;

 private:
  bool french_ = false;
};

// What quavix-convert says of `outcome` of a melody `text` of the input it
// names `input`, one line for each of its messages (parted by '\n', none at
// the end, empty when it says nothing), without its prefix. `error` tells
// whether they are errors, not warnings.
std::string OutcomeWords(const Outcome& outcome, const char* input, std::string_view text,
                         const Words& words, bool* error);

// What quavix-convert says of a keypad melody of `length` characters of the
// input `input`, cut on line `line` to the window's first kMelodyMaxChars.
std::string CutWords(const char* input, unsigned long long line, unsigned long long length,
                     const Words& words);

// The column of `error` of the melody `text` in characters of UTF-8, as an
// editor counts them (the readers count it in bytes).
std::size_t CharacterColumn(std::string_view text, const TextError& error);

}  // namespace quavix::library

/*
 * Lends the shared wording functions a catalogue chosen once, when Words is constructed, so the
 * same messages come out in English or French. OutcomeWords also hands them CharacterColumn, which
 * recounts an error's byte column in characters.
 */
#include "lib/words.h"

#include <cstring>
#include <vector>

#include "cli/catalogue.h"

namespace quavix::library {

namespace {

// The character after "fr" must end the language part: "fr_FR" and "fr-CA" pass, "fro" does not.
// The match is case-sensitive.
bool IsFrench(std::string_view language) {
  return language.substr(0, 2) == "fr" &&
         (language.size() == 2 || std::strchr("_-.@:", language[2]) != nullptr);
}

}  // namespace

Words::Words(const char* language) : french_(language != nullptr && IsFrench(language)) {}

const char* Words::Translate(const char* text) const {
  return french_ ? FrenchText(text) : text;
}

const char* Words::Plural(const char* singular, const char* plural, unsigned long n) const {
  return french_ ? FrenchPlural(singular, plural, n) : n == 1 ? singular : plural;
}

std::string CutWords(const char* input, unsigned long long line, unsigned long long length,
                     const Words& words) {
  return CutSaid(input, line, length, words);
}

std::size_t CharacterColumn(std::string_view text, const TextError& error) {
  // A column of 0, or an offset that does not fit the text or the column, gives the column back
  // unchanged; this also keeps the subtraction below from wrapping.
  if (error.column == 0 || error.offset > text.size() || error.offset + 1 < error.column) {
    return error.column;
  }
  const std::string_view before = text.substr(error.offset - (error.column - 1), error.column - 1);
  std::size_t characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted: at byte column 4, after "é ", three bytes
  // hold two characters, so the result is 3.
  for (const char c : before) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters + 1;
}

std::string OutcomeWords(const Outcome& outcome, const char* input, std::string_view text,
                         const Words& words, bool* error) {
  // The library's melody is the whole input, its names as they are.
  SaidInput said;
  said.input = input;
  said.text = text;
  said.column = CharacterColumn;
  *error = false;
  std::string lines;
  for (const SaidLine& line : OutcomeSaid(outcome, said, words)) {
    *error = *error || line.error;
    if (!lines.empty()) lines += '\n';
    lines += line.text;
  }
  return lines;
}

}  // namespace quavix::library

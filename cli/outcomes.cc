#include "cli/outcomes.h"

#include <string>

#include "cli/message.h"
#include "cli/window_text.h"

namespace quavix {

namespace {

// gettext's catalogue, the one quavix-convert says everything in.
class GettextWords : public Translation {
 public:
  const char* Text(const char* text) const override { return Translate(text); }
  const char* Plural(const char* singular, const char* plural, unsigned long n) const override {
    return TranslatePlural(singular, plural, n);
  }
};

// The column of `error` in characters of the input's encoding, as an editor
// counts them; the readers count it in bytes.
std::size_t CharacterColumn(std::string_view text, const TextError& error) {
  // Without a column, or with an offset and column that cannot belong to this text, the byte
  // column is returned unchanged. The last test keeps the pointer below from going before the
  // text: offset 3 with column 5 would need 4 bytes ahead of the token where there are only 3.
  if (error.column == 0 || error.offset > text.size() || error.offset + 1 < error.column) {
    return error.column;
  }
  // The bytes of the line ahead of the token are decoded and counted. With offset 12 and column 5
  // they are the 4 bytes from 8 to 11; if these make 3 characters, the column returned is 4.
  const std::size_t before = error.column - 1;
  WindowText line(InputEncoding(), false);
  line.Add(text.data() + error.offset - before, before);
  line.Finish();
  return static_cast<std::size_t>(line.length()) + 1;
}

// The input `input` and its melody as the words place them: the melody's
// lines counted from its line in the input, names shown as a shell quotes
// them.
SaidInput SaidOf(const char* input, const Melody& melody) {
  SaidInput said;
  said.input = input;
  said.text = melody.text;
  said.first_line = static_cast<unsigned long long>(melody.line);
  said.column = CharacterColumn;
  said.name = [](std::string_view name) { return ShownName(name); };
  return said;
}

void Report(const std::vector<SaidLine>& lines) {
  for (const SaidLine& line : lines) {
    if (line.error) {
      Message(0, "%s", line.text.c_str());
    } else {
      Warning("%s", line.text.c_str());
    }
  }
}

}  // namespace

const Translation& ProgramWords() {
  static const GettextWords words;
  return words;
}

void ReportReadError(const char* input, const Melody& melody, const TextError& error, bool located,
                     bool hint) {
  const SaidInput said = SaidOf(input, melody);
  if (!located) {
    Report(ReadErrorSaid(error, said, ProgramWords()));
    return;
  }
  const std::string why = ReadErrorWhy(error, ProgramWords());
  if (why.empty()) {
    // A file of bytes, said with its byte.
    Report(ReadErrorSaid(error, said, ProgramWords()));
    return;
  }
  const unsigned long long line = static_cast<unsigned long long>(melody.line + error.line - 1);
  const std::size_t column = CharacterColumn(melody.text, error);
  LocatedError(input, line, column, "%s", why.c_str());
  if (!hint) return;
  const std::string note = LinesHint(input, melody.text, error, ProgramWords());
  if (!note.empty()) LocatedNote(input, line, column, "%s", note.c_str());
}

bool ReportOutcomes(const std::vector<Outcome>& outcomes, const char* input, const Melody& melody) {
  const SaidInput said = SaidOf(input, melody);
  bool said_any = false;
  for (const Outcome& outcome : outcomes) {
    const std::vector<SaidLine> lines = OutcomeSaid(outcome, said, ProgramWords());
    said_any |= !lines.empty();
    Report(lines);
  }
  return said_any;
}

}  // namespace quavix

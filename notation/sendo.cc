#include "notation/sendo.h"

namespace quavix {

namespace {

// Reads one whole token; false when it is not a Sendo note or rest.
bool ReadToken(std::string_view token, Note* note) {
  // Two characters at least, so one is left to look at after the duration is removed.
  if (token.size() < 2 || (token[0] != '2' && token[0] != '4' && token[0] != '8')) return false;
  note->length = token[0] - '0';
  token.remove_prefix(1);
  if (token == "-") {
    note->rest = true;
    return true;
  }
  if (token[0] == '#') {
    note->sharp = true;
    token.remove_prefix(1);
  }
  // The size is tested first because "4#" leaves nothing here.
  if (token.size() != 2 || SemitoneOf(token[0]) < 0 || (token[1] != '2' && token[1] != '3'))
    return false;
  note->letter = token[0];
  note->octave = token[1] - '0';
  return true;
}

}  // namespace

TuneRead ReadSendo(std::string_view text) {
  return ReadNoteWords(text, ReadToken, TextError::Kind::kSendoToken);
}

std::string SendoText(const std::vector<Note>& notes) {
  // At most 5 bytes a note, written in place.
  std::string text(5 * notes.size(), '\0');
  char* out = text.data();
  for (const Note& note : notes) {
    *out++ = static_cast<char>('0' + note.length);
    if (note.rest) {
      *out++ = '-';
    } else {
      if (note.sharp) *out++ = '#';
      *out++ = note.letter;
      *out++ = static_cast<char>('0' + note.octave);
    }
    *out++ = ' ';
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace quavix

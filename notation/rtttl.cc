/*
 * Turns notes into one line of RTTTL text and derives names that fit its header. RtttlLine passes
 * its name through RtttlName, which uses a fixed name when RtttlNameOf leaves nothing, and then
 * appends the notes to a buffer that it grows itself. DotsBeforeOctaves is a separate pass over a
 * finished line. Notes are not checked here, so the caller must first fit them to what can be
 * written.
 */
#include "notation/rtttl.h"

#include <algorithm>
#include <charconv>

#include "notation/name.h"

namespace quavix {

namespace {

constexpr std::string_view kFallbackName = "quavix";

// Writes `value` in decimal at `out`, before `end`, as std::to_string does;
// returns the end of its digits.
char* Decimal(char* out, char* end, int value) {
  if (value >= 0 && value < 10) {
    *out++ = static_cast<char>('0' + value);
    return out;
  }
  // 128 gives '1', '2', '8'; 32 skips the hundreds and gives '3', '2'.
  if (value >= 10 && value < 1000) {
    if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
  }
  // Negative or longer numbers; unlike the branches above, this one heeds `end`.
  return std::to_chars(out, end, value).ptr;
}

}  // namespace

std::string RtttlNameOf(std::string_view wanted) {
  std::string name;
  while (!wanted.empty() && name.size() < static_cast<std::size_t>(kRtttlNameMaxChars)) {
    const Utf8Character character = FirstCharacter(wanted);
    const char c = wanted.front();
    wanted.remove_prefix(character.size);
    if (character.code < 0x80) {
      // Below 0x80 the character is its single byte, so `c` can be kept as it is.
      if (c > ' ' && c < 0x7F && c != ':' && c != ',') name += c;
    } else {
      name += BaseLetters(character.code);
    }
  }
  // "ß" as "ss" may go one past.
  name.resize(std::min(name.size(), static_cast<std::size_t>(kRtttlNameMaxChars)));
  return name;
}

std::string RtttlName(std::string_view wanted) {
  std::string name = RtttlNameOf(wanted);
  return name.empty() ? std::string(kFallbackName) : name;
}

std::string RtttlNameOfFile(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.find_last_of('.');
  // "air.v2.txt" gives "air.v2"; a leading dot starts the name, so ".air" stays whole.
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return RtttlName(path);
}

std::string RtttlLine(std::string_view name, const std::vector<Note>& notes, int bpm) {
  static constexpr std::string_view kTones[12] = {"c",  "c#", "d",  "d#", "e",  "f",
                                                  "f#", "g",  "g#", "a",  "a#", "b"};
  std::string line = RtttlName(name) + ":d=4,o=5,b=" + std::to_string(bpm) + ":";
  // The notes written in place, each within the 40 bytes left before it
  // (",16c#6." and the like).
  constexpr std::size_t kNoteRoom = 40;
  std::size_t used = line.size();
  line.resize(used + 6 * notes.size() + kNoteRoom);
  for (const Note& note : notes) {
    // The size is already above kNoteRoom, so one doubling frees enough. This comes before `out`
    // is taken, because resizing may move the buffer.
    if (line.size() - used < kNoteRoom) line.resize(2 * line.size());
    char* out = line.data() + used;
    char* const end = out + kNoteRoom;
    if (&note != notes.data()) *out++ = ',';
    if (note.length != 4) out = Decimal(out, end, note.length);
    if (note.rest) {
      *out++ = 'p';
    } else {
      // MIDI numbering puts c of octave n at 12 * (n + 1), as RTTTL counts.
      const int midi = MidiNumber(note);
      // A b sharp in octave 5 is 84: 84 % 12 = 0 gives c, and 84 / 12 - 1 gives octave 6.
      const std::string_view tone = kTones[midi % 12];
      *out++ = tone[0];
      if (tone.size() > 1) *out++ = tone[1];
      const int octave = midi / 12 - 1;
      if (octave != 5) out = Decimal(out, end, octave);
    }
    if (note.dots == 1) *out++ = '.';
    used = static_cast<std::size_t>(out - line.data());
  }
  // Cuts off the room that the notes did not use.
  line.resize(used);
  return line;
}

std::string DotsBeforeOctaves(std::string_view line) {
  std::string moved(line);
  const std::size_t first = moved.find(':');
  const std::size_t notes = first == std::string::npos ? first : moved.find(':', first + 1);
  if (notes == std::string::npos) return moved;
  // Each note ends at a comma or at the end of the line.
  for (std::size_t end = notes + 1; end <= moved.size(); ++end) {
    if (end != moved.size() && moved[end] != ',') continue;
    // A digit before a final dot is an octave; in "8c." a letter stands there and the dot stays.
    // The swap keeps the length, so `end` remains valid.
    if (end >= 2 && moved[end - 1] == '.' && moved[end - 2] >= '0' && moved[end - 2] <= '9') {
      moved[end - 1] = moved[end - 2];
      moved[end - 2] = '.';
    }
  }
  return moved;
}

}  // namespace quavix

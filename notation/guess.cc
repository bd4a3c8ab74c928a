#include "notation/guess.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "notation/nokia.h"
#include "notation/nokia_keys.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// `text` after a UTF-8 byte order mark and any blank.
std::string_view Start(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

bool HasPrefixIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (HasPrefixIgnoringCase(text.substr(i), part)) return true;
  }
  return false;
}

// A Smart Messaging ringing tone: a command count, then the ringing tone
// programming command (0100101 and a filler bit) and the sound or Unicode
// command.
bool IsOtt(std::string_view bytes) {
  if (bytes.size() < 3) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  return byte(0) >= 1 && byte(0) <= 3 && byte(1) == 0x4A && (byte(2) == 0x3A || byte(2) == 0x44);
}

// A Standard MIDI File: its header chunk, "MThd" and a length of 6.
bool IsMidi(std::string_view bytes) {
  return bytes.substr(0, 8) == std::string_view("MThd\0\0\0\x06", 8);
}

// "NAME:d=4,o=5,b=125:": a name without a line break, then settings each a
// letter d, o or b, "=" and a number, separated by commas, blanks around
// every part.
bool HasRtttlHeader(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.substr(0, colon).find('\n') != std::string_view::npos)
    return false;
  std::size_t i = colon + 1;
  const auto skip_spaces = [&] {
    while (i < text.size() && IsSpace(text[i])) ++i;
  };
  for (;;) {
    skip_spaces();
    if (i >= text.size()) return false;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (key != 'd' && key != 'o' && key != 'b') return false;
    ++i;
    skip_spaces();
    if (i >= text.size() || text[i] != '=') return false;
    ++i;
    skip_spaces();
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    skip_spaces();
    if (i >= text.size()) return false;
    if (text[i] == ':') return true;
    if (text[i] != ',') return false;
    ++i;
  }
}

// Read whole, with a note that is not a rest.
bool HasNotes(const TuneRead& melody) {
  return melody.ok() && std::any_of(melody.tune.notes.begin(), melody.tune.notes.end(),
                                    [](const Note& note) { return !note.rest; });
}

}  // namespace

std::vector<std::string_view> PlainNotations(std::string_view text, bool cut) {
  if (IsOtt(text)) return {"ott"};
  if (IsMidi(text)) return {"midi"};
  const std::string_view start = Start(text);
  if (HasPrefixIgnoringCase(start, "begin:imelody")) return {"imelody"};
  if (HasPrefixIgnoringCase(start, "filetype: flipper music format")) return {"flipper"};
  if (HasRtttlHeader(start)) return {"rtttl"};
  // The words that are whole.
  std::string_view words = start;
  if (cut) {
    std::size_t end = words.size();
    while (end > 0 && !IsSpace(words[end - 1])) --end;
    words = words.substr(0, end);
  }
  std::vector<std::string_view> names;
  if (HasNotes(ReadSendo(words))) names.push_back("sendo");
  if (HasNotes(ReadNokiaText(words))) names.push_back("nokia");
  // Keys are keys, but for the ways listings write a held key.
  if ((ContainsIgnoringCase(words, "(longer)") || ContainsIgnoringCase(words, "(hold")) &&
      HasNotes(ReadNokiaKeys(words)))
    names.push_back("nokia-keys");
  return names;
}

}  // namespace quavix

#include "notation/flipper.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>

namespace quavix {

namespace {

// The player's octave n is Note's n - 3: its C4 is 261.63 Hz.
constexpr int kOctaveOffset = 3;

constexpr std::string_view kFiletype = "Flipper Music Format";

// The keys, in the order the player looks for them.
enum Key { kFiletypeKey, kVersionKey, kBpmKey, kDurationKey, kOctaveKey, kNotesKey, kKeys };
constexpr std::array<std::string_view, kKeys> kKeyNames = {"Filetype", "Version", "BPM",
                                                           "Duration", "Octave",  "Notes"};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The digits of `text` from `*at`, as a number that stops growing past what
// any limit here looks at.
std::uint64_t ReadDigits(std::string_view text, std::size_t* at) {
  std::uint64_t value = 0;
  while (*at < text.size() && IsDigit(text[*at])) {
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(text[*at] - '0'),
                                    std::uint64_t{1} << 40);
    ++*at;
  }
  return value;
}

// One line of the text: where it starts and its bytes, without its line
// break.
struct Line {
  std::size_t start = 0;
  std::string_view text;
};

// The value of a key line as a whole number, read as the player reads a
// number: spaces or tabs, digits, spaces or tabs. False for anything else,
// or a number past 32 bits; `at` is then where the value starts.
bool ReadNumber(std::string_view value, std::uint64_t* number, std::size_t* at) {
  std::size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  *at = i;
  const std::size_t digits = i;
  *number = ReadDigits(value, &i);
  if (i == digits || *number > UINT32_MAX) return false;
  while (i < value.size() && IsBlank(value[i])) ++i;
  return i == value.size();
}

// A note length the player plays as one of Note's: 1 to 128, or 3 to 96 as
// a triplet's (a third of twice as long). False for any other.
bool HeldLength(std::uint64_t length, Note* note) {
  for (int n = 1; n <= kShortestLength; n *= 2) {
    if (length == static_cast<std::uint64_t>(n)) {
      note->length = n;
      return true;
    }
    if (n >= 2 && 2 * length == static_cast<std::uint64_t>(3 * n)) {
      note->length = n;
      note->triplet = true;
      return true;
    }
  }
  return false;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  TuneRead Read() {
    std::size_t at = ByteOrderMarkSize(text_);
    int key = kFiletypeKey;
    while (at < text_.size() && key < kKeys) {
      const Line line = NextLine(&at);
      if (line.text.empty() || line.text[0] == '#') continue;
      const std::size_t colon = line.text.find(':');
      // A line without a key is skipped, and so is any key the player is
      // not looking for now.
      if (colon == std::string_view::npos || line.text.substr(0, colon) != kKeyNames[key]) {
        continue;
      }
      // The player skips the character after ':' as the space it should be.
      if (colon + 1 >= line.text.size() || !IsBlank(line.text[colon + 1])) {
        Fail(line.start + colon + 1, line.text.size() - colon - 1, TextError::Kind::kFlipperValue);
        return std::move(read_);
      }
      const std::size_t value_start = line.start + colon + 2;
      const std::string_view value = line.text.substr(colon + 2);
      if (!ReadKey(static_cast<Key>(key), value, value_start)) return std::move(read_);
      ++key;
    }
    if (key < kKeys) {
      read_.error = TextErrorAt(text_, text_.size(), 0, TextError::Kind::kFlipperMissing);
      read_.error.token = std::string(kKeyNames[static_cast<std::size_t>(key)]);
      read_.tune = {};
      return std::move(read_);
    }
    read_.tune.tempo = static_cast<int>(std::min<std::uint64_t>(bpm_, INT_MAX));
    return std::move(read_);
  }

 private:
  Line NextLine(std::size_t* at) const {
    Line line;
    line.start = *at;
    std::size_t end = *at;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    line.text = text_.substr(*at, end - *at);
    if (end < text_.size() && text_[end] == '\r') ++end;
    if (end < text_.size() && text_[end] == '\n') ++end;
    *at = end;
    return line;
  }

  // Sets the error of `kind` for the `length` bytes at `at`, with no notes.
  void Fail(std::size_t at, std::size_t length, TextError::Kind kind) {
    read_.tune = {};
    read_.error = TextErrorAt(text_, at, length, kind);
  }

  // Reads the value of `key`; false with the error set when it is not one
  // the player reads so.
  bool ReadKey(Key key, std::string_view value, std::size_t start) {
    if (key == kFiletypeKey) {
      // Read to the end of the line, spaces included.
      if (value == kFiletype) return true;
      Fail(start, value.size(), TextError::Kind::kFlipperHeader);
      return false;
    }
    if (key == kNotesKey) return ReadNotes(value, start);
    std::uint64_t number = 0;
    std::size_t at = 0;
    if (!ReadNumber(value, &number, &at) || (key == kBpmKey && number == 0)) {
      Fail(start + at, value.size() - at, TextError::Kind::kFlipperValue);
      return false;
    }
    if (key == kVersionKey && number != 0) {
      Fail(start + at, value.size() - at, TextError::Kind::kFlipperHeader);
      return false;
    }
    if (key == kBpmKey) bpm_ = number;
    if (key == kDurationKey) duration_ = number;
    if (key == kOctaveKey) octave_ = number;
    return true;
  }

  bool ReadNotes(std::string_view notes, std::size_t start) {
    if (notes.find_first_not_of(" \t") == std::string_view::npos) {
      // The player takes a Notes line with nothing after its space for
      // none at all, and plays nothing of one with only spaces.
      Fail(start, 0, TextError::Kind::kFlipperMissing);
      read_.error.token = std::string(kKeyNames[kNotesKey]);
      return false;
    }
    std::size_t i = 0;
    while (i < notes.size()) {
      if (IsBlank(notes[i])) {
        ++i;
        continue;
      }
      const std::size_t begin = i;
      std::uint64_t length = ReadDigits(notes, &i);
      char letter = '\0';
      if (i < notes.size() && IsLetter(notes[i])) letter = Lower(notes[i++]);
      bool sharp = false;
      if (i < notes.size() && (notes[i] == '#' || notes[i] == '_')) {
        sharp = true;
        ++i;
      }
      std::uint64_t octave = ReadDigits(notes, &i);
      int dots = 0;
      while (i < notes.size() && notes[i] == '.') {
        ++dots;
        ++i;
      }
      if (length == 0) length = duration_;
      if (octave == 0) octave = octave_;
      const bool rest = letter == 'p';
      if (length < 1 || length > kFlipperMaxLength || (SemitoneOf(letter) < 0 && !rest) ||
          octave > kFlipperMaxOctave || dots > 16) {
        // The note as far as the player read it, or the character where
        // it read none.
        Fail(start + begin, std::max<std::size_t>(i - begin, 1), TextError::Kind::kFlipperNote);
        return false;
      }
      // What the player skips up to the next comma.
      std::size_t after = i;
      while (after < notes.size() && IsBlank(notes[after])) ++after;
      if (after < notes.size() && notes[after] != ',') {
        std::size_t end = after;
        while (end < notes.size() && notes[end] != ',') ++end;
        while (IsBlank(notes[end - 1])) --end;
        Fail(start + after, end - after, TextError::Kind::kFlipperPastNote);
        return false;
      }
      Note note;
      note.rest = rest;
      const int in_model = static_cast<int>(octave) - kOctaveOffset;
      if (!HeldLength(length, &note) || dots > 1 ||
          (!rest && (in_model < kMinOctave || in_model > kMaxOctave))) {
        Fail(start + begin, i - begin, TextError::Kind::kFlipperUnheld);
        return false;
      }
      note.dots = dots;
      if (!rest) {
        note.letter = letter;
        note.sharp = sharp;
        note.octave = in_model;
      }
      read_.tune.notes.push_back(note);
      read_.tune.offsets.push_back(start + begin);
      i = after < notes.size() ? after + 1 : after;
    }
    return true;
  }

  std::string_view text_;
  TuneRead read_;
  std::uint64_t bpm_ = 0;
  std::uint64_t duration_ = 0;
  std::uint64_t octave_ = 0;
};

// The length as the player writes it: a triplet's as a third of twice as
// long.
int WrittenLength(const Note& note) {
  return note.triplet ? note.length * 3 / 2 : note.length;
}

int WrittenOctave(const Note& note) {
  // Never below its octave 1: 0 would be the default one.
  return std::max(note.octave + kOctaveOffset, 1);
}

// The value that `count` counts most often, the smaller of two as often;
// `otherwise` when it counts none.
int MostFrequent(const std::map<int, int>& count, int otherwise) {
  int best = otherwise;
  int times = 0;
  for (const auto& [value, n] : count) {
    if (n > times) {
      best = value;
      times = n;
    }
  }
  return best;
}

}  // namespace

TuneRead ReadFlipper(std::string_view text) {
  return Reader(text).Read();
}

std::string FlipperText(const Tune& tune) {
  std::map<int, int> lengths;
  std::map<int, int> octaves;
  for (const Note& note : tune.notes) {
    ++lengths[WrittenLength(note)];
    if (!note.rest) ++octaves[WrittenOctave(note)];
  }
  const int duration = MostFrequent(lengths, 4);
  const int octave = MostFrequent(octaves, 5);
  std::string text = "Filetype: Flipper Music Format\nVersion: 0\n";
  text += "BPM: " + std::to_string(tune.tempo) + "\n";
  text += "Duration: " + std::to_string(duration) + "\n";
  text += "Octave: " + std::to_string(octave) + "\n";
  text += "Notes:";
  bool first = true;
  for (const Note& note : tune.notes) {
    text += first ? " " : ", ";
    first = false;
    if (WrittenLength(note) != duration) text += std::to_string(WrittenLength(note));
    if (note.rest) {
      text += 'P';
    } else {
      text += static_cast<char>(note.letter - 'a' + 'A');
      if (note.sharp) text += '#';
      if (WrittenOctave(note) != octave) text += std::to_string(WrittenOctave(note));
    }
    if (note.dots > 0) text += '.';
  }
  text += '\n';
  return text;
}

}  // namespace quavix

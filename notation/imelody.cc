#include "notation/imelody.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

namespace {

using Kind = TextError::Kind;

// Changes ASCII letters only, whatever the locale, and leaves the bytes of UTF-8 text alone.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// `text` without the spaces and tabs around it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  // Still a view into the caller's bytes, which lets ReadImelody work out where a header value
  // starts by subtracting pointers.
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// One line of the text: where it starts, and its bytes without the line
// break.
struct Line {
  std::size_t begin;
  std::string_view text;
};

// The lines of `text`, each ended by LF, CR LF or a lone CR (as the files
// of old Macs and of some phones' tools end them).
std::vector<Line> LinesOf(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back({begin, text.substr(begin, end - begin)});
    begin = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

// The header name of a line ("BEAT" of "BEAT:120") and its value, spaces
// around both left out; no name when the line has no colon.
struct HeaderLine {
  std::string_view name;
  std::string_view value;
  std::size_t value_begin;  // in the line
};

// Splits at the first colon, so "NAME:a:b" has the value "a:b". A line without a colon gets an
// empty name, which matches none of the headers looked for.
HeaderLine HeaderOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {{}, Trimmed(line), 0};
  return {Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)), colon + 1};
}

// The whole note divided by it, for the duration digit "0" to "5".
int LengthOfDigit(char digit) {
  // '0' gives 1, a whole note, '2' gives 4 and '5' gives 32. The digit must have been checked
  // before.
  return 1 << (digit - '0');
}

// What a melody's tokens make, as the reader goes.
class MelodyReader {
 public:
  // Keeps a view of the text and a pointer to the result, so both must outlive the reader.
  MelodyReader(std::string_view text, ImelodyRead* read) : text_(text), read_(read) {}

  // Reads the melody's bytes, which are `body` (each byte's offset in the
  // whole text beside it). False, with the error set, when they do not read.
  bool Read(const std::string& body, const std::vector<std::size_t>& offsets) {
    // The body is copied but the offsets are only pointed to. Both must have the same length, as
    // one index serves both.
    body_ = body;
    offsets_ = &offsets;
    // Step either moves at_ forward or fails; a branch that did neither would loop for good.
    for (at_ = 0; at_ < body_.size();) {
      if (!Step()) return false;
    }
    // A parenthesis left open is reported where it was opened, not at the end of the melody.
    if (block_start_ != kNoBlock) return Fail(block_open_, 1, Kind::kImelodyRepeat);
    return true;
  }

 private:
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

  // Returns false so that callers can report and leave in one statement. `at` must lie inside the
  // body, since it indexes the offsets.
  bool Fail(std::size_t at, std::size_t length, Kind kind) {
    // The bad token as written: `length` bytes of the body, never across
    // the end of the line it starts on.
    const std::size_t offset = (*offsets_)[at];
    // Within a line the offsets rise by one a byte. At a join they jump over the break, which ends
    // the count.
    std::size_t n = 1;
    while (n < length && at + n < body_.size() && (*offsets_)[at + n] == offset + n) ++n;
    read_->error = TextErrorAt(text_, offset, n, kind);
    return false;
  }

  // The melody makes `count` notes and rests at the token at `at`, more
  // than are read (0 when past counting).
  bool TooLong(std::size_t at, std::uint64_t count) {
    Fail(at, TokenLength(at), Kind::kImelodyTooLong);
    read_->error.count = count;
    return false;
  }

  // The bytes from `at` to the next space or parenthesis, for a token that
  // does not read.
  std::size_t TokenLength(std::size_t at) const {
    // At least one byte and at most 16, however long the run goes on.
    std::size_t end = at + 1;
    while (end < body_.size() && end - at < 16 && !IsBlank(body_[end]) && body_[end] != '(' &&
           body_[end] != ')')
      ++end;
    return end - at;
  }

  // `word` must be in small letters, as only the melody's side is lowered.
  bool Matches(std::string_view word) const {
    if (body_.size() - at_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (Lower(body_[at_ + i]) != word[i]) return false;
    }
    return true;
  }

  // Adds the note or rest written from `start`.
  bool Add(const Note& note, std::size_t start) {
    if (read_->tune.notes.size() >= kImelodyMaxNotes)
      return TooLong(start, read_->tune.notes.size() + 1);
    read_->tune.notes.push_back(note);
    read_->tune.offsets.push_back((*offsets_)[start]);
    return true;
  }

  // The duration digit and its specifier at at_, for `note`.
  bool Duration(std::size_t start, Note* note) {
    // The error covers the token from its start, not just the missing digit.
    if (at_ >= body_.size() || body_[at_] < '0' || body_[at_] > '5')
      return Fail(start, TokenLength(start), Kind::kImelodyNote);
    note->length = LengthOfDigit(body_[at_++]);
    // The specifier may be left out, and at most one is taken. In "c2.." the second dot is left to
    // the next Step, which refuses it as a note.
    if (at_ < body_.size()) {
      switch (body_[at_]) {
        case '.':
          note->dots = 1;
          ++at_;
          break;
        case ':':
          note->dots = 2;
          ++at_;
          break;
        case ';':
          note->triplet = true;
          ++at_;
          break;
        default:
          break;
      }
    }
    return true;
  }

  // Takes an octave prefix, a sharp or flat, a letter and a duration, in that order. Step sends
  // whatever it does not know here, so a stray byte is reported as a bad note.
  bool ReadNote() {
    const std::size_t start = at_;
    bool prefixed = false;
    if (body_[at_] == '*') {
      if (at_ + 1 >= body_.size() || body_[at_ + 1] < '0' || body_[at_ + 1] > '8')
        return Fail(start, TokenLength(start), Kind::kImelodyNote);
      // Stays in force for later notes without a prefix, until the next prefix.
      kept_octave_ = body_[at_ + 1] - '0' + kImelodyMinOctave;
      prefixed = true;
      at_ += 2;
    }
    int shift = 0;
    if (at_ < body_.size() && (body_[at_] == '#' || body_[at_] == '&')) {
      shift = body_[at_] == '#' ? 1 : -1;
      ++at_;
    }
    static constexpr std::string_view kLetters = "cdefgab";
    // One entry for each letter of kLetters, in the same order; the sums index kNames.
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::string_view kNames[] = {"c",  "c#", "d",  "d#", "e",  "f",
                                                  "f#", "g",  "g#", "a",  "a#", "b"};
    // The body may end right after a prefix or a sharp, so the end is tested before the byte is
    // read.
    const std::size_t letter =
        at_ < body_.size() ? kLetters.find(Lower(body_[at_])) : std::string_view::npos;
    if (letter == std::string_view::npos)
      return Fail(start, TokenLength(start), Kind::kImelodyNote);
    ++at_;
    Note note;
    if (!Duration(start, &note)) return false;
    // A flat is the sharp of the letter below; "&c", "#e" and "#b", which
    // the format leaves out and players sound all the same, are the notes
    // they sound.
    int semitone = kSemitones[letter] + shift;
    int octave = kept_octave_;
    // "&c" is 0 - 1 = -1, which becomes 11, the b of the octave below; "#b" is 11 + 1 = 12, which
    // becomes 0, the c above. Only this note's octave moves, not kept_octave_.
    if (semitone < 0) {
      semitone += 12;
      --octave;
    } else if (semitone > 11) {
      semitone -= 12;
      ++octave;
    }
    note.letter = kNames[semitone][0];
    note.sharp = kNames[semitone].size() > 1;
    note.octave = octave;
    // Without a prefix, one reading keeps the last octave and the other goes back to octave 2. A
    // note is counted when the two disagree, and only the first such place is stored.
    if (!prefixed && kept_octave_ != kOneNoteOctave) {
      if (read_->read_differently++ == 0) {
        const TextError where = TextErrorAt(text_, (*offsets_)[start], 0, Kind::kNone);
        read_->first_different_line = where.line;
        read_->first_different_column = where.column;
        read_->first_different_offset = where.offset;
      }
    }
    return Add(note, start);
  }

  // A volume "V+", "V-" or "V0" to "V15" at at_.
  bool ReadVolume() {
    const std::size_t start = at_++;
    if (at_ < body_.size() && (body_[at_] == '+' || body_[at_] == '-')) {
      ++at_;
    } else {
      std::size_t digits = 0;
      int value = 0;
      while (at_ < body_.size() && IsDigit(body_[at_]) && digits < 3) {
        value = 10 * value + (body_[at_++] - '0');
        ++digits;
      }
      if (digits == 0 || value > 15) return Fail(start, TokenLength(start), Kind::kImelodyNote);
    }
    if (read_->volumes_skipped++ == 0) read_->first_volume_offset = (*offsets_)[start];
    return true;
  }

  // "@n" and what may follow it up to ")": the end of a repeat block.
  bool ReadRepeatEnd() {
    const std::size_t start = at_++;
    if (block_start_ == kNoBlock) return Fail(start, TokenLength(start), Kind::kImelodyRepeat);
    // Any count is read; one of more than 15 digits is past counting the
    // notes it makes (kCountless).
    constexpr std::uint64_t kCountless = 1'000'000'000'000'000;
    std::size_t digits = 0;
    std::uint64_t count = 0;
    while (at_ < body_.size() && IsDigit(body_[at_])) {
      ++digits;
      count = std::min(10 * count + static_cast<std::uint64_t>(body_[at_++] - '0'), kCountless);
    }
    if (digits == 0) return Fail(start, TokenLength(start), Kind::kImelodyRepeat);
    while (at_ < body_.size() && IsBlank(body_[at_])) ++at_;
    if (at_ < body_.size() && body_[at_] == 'V') {
      if (!ReadVolume()) return false;
      while (at_ < body_.size() && IsBlank(body_[at_])) ++at_;
    }
    if (at_ >= body_.size() || body_[at_] != ')')
      return Fail(start, TokenLength(start), Kind::kImelodyRepeat);
    ++at_;
    std::vector<Note>& notes = read_->tune.notes;
    const std::size_t block = notes.size() - block_start_;
    if (count == 0) {
      if (read_->endless_repeats++ == 0) read_->first_endless_offset = (*offsets_)[start];
    } else if (block > 0) {
      if (count > (kImelodyMaxNotes - notes.size()) / block)
        return TooLong(start, count == kCountless ? 0 : notes.size() + block * count);
      if (read_->repeats++ == 0) read_->first_repeat_offset = (*offsets_)[start];
      const std::vector<Note> once(notes.begin() + static_cast<std::ptrdiff_t>(block_start_),
                                   notes.end());
      std::vector<std::size_t>& offsets = read_->tune.offsets;
      const std::vector<std::size_t> places(
          offsets.begin() + static_cast<std::ptrdiff_t>(block_start_), offsets.end());
      for (std::uint64_t i = 0; i < count; ++i) {
        notes.insert(notes.end(), once.begin(), once.end());
        offsets.insert(offsets.end(), places.begin(), places.end());
      }
    }
    block_start_ = kNoBlock;
    return true;
  }

  bool Step() {
    const char c = body_[at_];
    if (IsBlank(c)) {
      ++at_;
      return true;
    }
    if (c == '(') {
      if (block_start_ != kNoBlock) return Fail(at_, 1, Kind::kImelodyRepeat);
      block_start_ = read_->tune.notes.size();
      block_open_ = at_++;
      return true;
    }
    if (c == ')') return Fail(at_, 1, Kind::kImelodyRepeat);
    if (c == '@') return ReadRepeatEnd();
    if (c == 'V') return ReadVolume();
    for (std::string_view effect : {"ledon", "ledoff", "vibeon", "vibeoff", "backon", "backoff"}) {
      if (Matches(effect)) {
        if (read_->effects_skipped++ == 0) read_->first_effect_offset = (*offsets_)[at_];
        at_ += effect.size();
        return true;
      }
    }
    if (Lower(c) == 'r') {
      const std::size_t start = at_++;
      Note rest;
      rest.rest = true;
      return Duration(start, &rest) && Add(rest, start);
    }
    return ReadNote();
  }

  // The octave of a note without a prefix in the one-note reading.
  static constexpr int kOneNoteOctave = 2;

  std::string_view text_;
  ImelodyRead* read_;
  std::string body_;
  const std::vector<std::size_t>* offsets_ = nullptr;
  std::size_t at_ = 0;
  int kept_octave_ = kOneNoteOctave;
  std::size_t block_start_ = kNoBlock;
  // Index of the open parenthesis in the body; it has meaning only while block_start_ is set.
  std::size_t block_open_ = 0;
};

// Reads a BEAT: value: a tempo from 25 to 900, or 0.
int BeatOf(std::string_view value) {
  // Three characters at most, so the sum cannot overflow; "0120" is refused for its length.
  if (value.empty() || value.size() > 3) return 0;
  int beat = 0;
  for (char c : value) {
    if (!IsDigit(c)) return 0;
    beat = 10 * beat + (c - '0');
  }
  return beat >= kImelodyMinTempo && beat <= kImelodyMaxTempo ? beat : 0;
}

}  // namespace

namespace {

// ReadImelody of `text`, `original` with its pasted spaces made plain, the
// name as `original` writes it.
ImelodyRead ReadPlainImelody(std::string_view text, std::string_view original) {
  ImelodyRead read;
  read.tune.tempo = kImelodyDefaultTempo;
  auto fail = [&](TextError error) {
    read.tune.notes.clear();
    read.tune.offsets.clear();
    read.error = std::move(error);
    return read;
  };
  const std::vector<Line> lines = LinesOf(text);
  std::size_t i = 0;
  // Blank lines and a byte order mark before the object are left out.
  auto blank = [](std::string_view line) { return Trimmed(line).empty(); };
  while (i < lines.size() && blank(lines[i].text)) ++i;
  std::size_t skip = 0;
  if (i < lines.size() && lines[i].text.substr(0, 3) == "\xEF\xBB\xBF") skip = 3;
  if (i == lines.size() ||
      !EqualsIgnoringCase(Trimmed(lines[i].text.substr(skip)), "BEGIN:IMELODY")) {
    if (i == lines.size()) return fail(TextErrorAt(text, text.size(), 0, Kind::kImelodyBegin));
    return fail(TextErrorAt(text, lines[i].begin, lines[i].text.size(), Kind::kImelodyBegin));
  }
  for (++i; i < lines.size(); ++i) {
    const HeaderLine header = HeaderOf(lines[i].text);
    if (EqualsIgnoringCase(header.name, "MELODY")) break;
    if (EqualsIgnoringCase(Trimmed(lines[i].text), "END:IMELODY"))
      return fail(TextErrorAt(text, lines[i].begin, lines[i].text.size(), Kind::kImelodyNoMelody));
    if (EqualsIgnoringCase(header.name, "VERSION")) {
      if (header.value != "1.0" && header.value != "1.2") {
        const std::size_t at =
            lines[i].begin + static_cast<std::size_t>(header.value.data() - lines[i].text.data());
        return fail(TextErrorAt(text, at, header.value.size(), Kind::kImelodyVersion));
      }
    } else if (EqualsIgnoringCase(header.name, "NAME")) {
      read.tune.name = std::string(original.substr(
          static_cast<std::size_t>(header.value.data() - text.data()), header.value.size()));
    } else if (EqualsIgnoringCase(header.name, "BEAT")) {
      const int beat = BeatOf(header.value);
      read.beat_ignored = beat == 0;
      read.beat_offset =
          lines[i].begin + static_cast<std::size_t>(header.value.data() - lines[i].text.data());
      read.tune.tempo = beat == 0 ? kImelodyDefaultTempo : beat;
    }
  }
  if (i == lines.size()) return fail(TextErrorAt(text, text.size(), 0, Kind::kImelodyNoMelody));

  // The melody: the rest of its line, and every line up to END:IMELODY.
  std::string body;
  std::vector<std::size_t> offsets;
  auto take = [&](std::size_t begin, std::string_view part) {
    for (std::size_t k = 0; k < part.size(); ++k) {
      body.push_back(part[k]);
      offsets.push_back(begin + k);
    }
  };
  const std::size_t colon = lines[i].text.find(':');
  take(lines[i].begin + colon + 1, lines[i].text.substr(colon + 1));
  bool ended = false;
  for (++i; i < lines.size(); ++i) {
    if (EqualsIgnoringCase(Trimmed(lines[i].text), "END:IMELODY")) {
      ended = true;
      break;
    }
    take(lines[i].begin, lines[i].text);
  }
  if (!ended) return fail(TextErrorAt(text, text.size(), 0, Kind::kImelodyNoEnd));
  MelodyReader reader(text, &read);
  if (!reader.Read(body, offsets)) {
    read.tune.notes.clear();
    read.tune.offsets.clear();
    return read;
  }
  return read;
}

}  // namespace

ImelodyRead ReadImelody(std::string_view original) {
  std::string storage;
  ImelodyRead read = ReadPlainImelody(WithPlainSpaces(original, false, &storage), original);
  TokenAsWritten(original, &read.error);
  return read;
}

namespace {

// The duration digit of a length, or 0 for a length iMelody has not.
char DigitOfLength(int length) {
  // The reverse of LengthOfDigit: 8 gives '3', while 6 matches nothing. The 0 returned then is a
  // zero byte, not the digit '0'.
  for (int digit = 0; digit <= 5; ++digit) {
    if (length == 1 << digit) return static_cast<char>('0' + digit);
  }
  return 0;
}

}  // namespace

// Stops at the first thing it cannot write and returns no text, with the index of the note. For a
// bad name or tempo that index is 0 and says nothing.
ImelodyWrite WriteImelody(const Tune& tune) {
  ImelodyWrite write;
  auto fail = [&](WriteError::Kind kind, std::size_t note) {
    write.text.clear();
    write.error.kind = kind;
    write.error.note = note;
    return write;
  };
  // A line break in the name would start a header line of its own.
  if (tune.name.find_first_of("\r\n") != std::string::npos) return fail(WriteError::Kind::kName, 0);
  // A tempo of 0 means none is set, and the BEAT line is then left out.
  if (tune.tempo != 0 && (tune.tempo < kImelodyMinTempo || tune.tempo > kImelodyMaxTempo))
    return fail(WriteError::Kind::kTempo, 0);
  std::string melody;
  // The octave that both readings hear for a note without a prefix.
  int kept = 2;
  for (std::size_t i = 0; i < tune.notes.size(); ++i) {
    const Note& note = tune.notes[i];
    const char digit = DigitOfLength(note.length);
    // A duration takes one specifier, so a note cannot be both dotted and a triplet.
    if (digit == 0 || note.dots < 0 || note.dots > 2 || (note.dots > 0 && note.triplet))
      return fail(WriteError::Kind::kLength, i);
    if (note.rest) {
      melody += 'r';
    } else {
      static constexpr std::string_view kLetters = "cdefgab";
      if (kLetters.find(note.letter) == std::string_view::npos)
        return fail(WriteError::Kind::kPitch, i);
      char letter = note.letter;
      bool sharp = note.sharp;
      int octave = note.octave;
      // Done before the range check, because b sharp becomes the c of the next octave and may
      // leave the range.
      if (sharp && letter == 'e') {
        letter = 'f';
        sharp = false;
      } else if (sharp && letter == 'b') {
        letter = 'c';
        sharp = false;
        ++octave;
      }
      if (octave < kImelodyMinOctave || octave > kImelodyMaxOctave)
        return fail(WriteError::Kind::kPitch, i);
      // Octaves 2, 2, 3, 3, 2, 2 get a prefix on the third, fourth and fifth notes: those outside
      // octave 2, and the first one back in it.
      if (octave != 2 || kept != 2) {
        melody += '*';
        melody += static_cast<char>('0' + octave - kImelodyMinOctave);
      }
      kept = octave;
      if (sharp) melody += '#';
      melody += letter;
    }
    melody += digit;
    if (note.dots == 1) melody += '.';
    if (note.dots == 2) melody += ':';
    if (note.triplet) melody += ';';
  }
  write.text = "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\n";
  if (!tune.name.empty()) write.text += "NAME:" + tune.name + "\r\n";
  if (tune.tempo != 0) write.text += "BEAT:" + std::to_string(tune.tempo) + "\r\n";
  write.text += "MELODY:" + melody + "\r\nEND:IMELODY\r\n";
  return write;
}

std::string ImelodyName(std::string_view wanted) {
  std::string name(wanted);
  for (char& c : name) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return name;
}

NotationFit FitToImelody(const Tune& tune) {
  NotationFit fit;
  fit.tune = tune;
  FittedMelody notes = Fit(tune.notes, kImelodyFit);
  fit.tune.notes = std::move(notes.notes);
  fit.counts = notes.counts;
  if (tune.tempo != 0) fit.tune.tempo = std::clamp(tune.tempo, kImelodyMinTempo, kImelodyMaxTempo);
  fit.tempo_changed = fit.tune.tempo != tune.tempo;
  fit.tune.name = ImelodyName(tune.name);
  fit.name_changed = fit.tune.name != tune.name;
  return fit;
}

}  // namespace quavix

/*
 * Reads and writes the Smart Messaging ringing tone, a stream of bit fields that do not line up
 * with bytes, and brings tunes to what it can hold. ReadOtt takes the fields one by one from a
 * BitReader, keeping the first tempo and counting the loops and tempo changes it leaves out.
 * WriteOtt first sorts the notes into patterns of instructions, since the counts stand before the
 * contents, and only then puts the bits out through a BitWriter. It refuses what does not fit
 * instead of altering it, so a tune should go through FitToOtt first, which uses NearestOttTempo
 * and OttTitle.
 */
#include "notation/ott.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "notation/name.h"

namespace quavix {

namespace {

using Kind = TextError::Kind;

// The command and instruction codes of Smart Messaging.
constexpr unsigned kRingingToneProgramming = 0b0100101;
constexpr unsigned kSound = 0b0011101;
constexpr unsigned kBasicSongType = 0b001;
constexpr unsigned kPatternHeader = 0b000;
constexpr unsigned kNoteInstruction = 0b001;
constexpr unsigned kScaleInstruction = 0b010;
constexpr unsigned kStyleInstruction = 0b011;
constexpr unsigned kTempoInstruction = 0b100;
constexpr unsigned kVolumeInstruction = 0b101;
// The loop value of a pattern played once.
constexpr unsigned kNoLoop = 0;

// Reads fields of bits, most significant first, never past the end.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  // The next `count` bits (at most 16) as a number; false at the end of the
  // bytes.
  bool Read(int count, unsigned* value) {
    // Checked before a bit is taken, so a read that fails moves nothing and leaves *value as it
    // was.
    if (bit_ + static_cast<std::size_t>(count) > 8 * bytes_.size()) return false;
    unsigned v = 0;
    for (int i = 0; i < count; ++i, ++bit_) {
      const unsigned byte = static_cast<unsigned char>(bytes_[bit_ / 8]);
      v = (v << 1) | ((byte >> (7 - bit_ % 8)) & 1u);
    }
    *value = v;
    return true;
  }

  // Moves to the start of the next byte, unless at one.
  void Align() { bit_ = (bit_ + 7) / 8 * 8; }

  // The byte that holds the next bit.
  std::size_t byte() const { return bit_ / 8; }

 private:
  std::string_view bytes_;
  std::size_t bit_ = 0;
};

// The error of `kind` for the field that starts in byte `at` of `bytes`.
TextError ErrorAt(std::string_view bytes, std::size_t at, Kind kind) {
  TextError error;
  error.kind = kind;
  error.offset = at;
  if (at < bytes.size()) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(bytes[at]));
    error.token = hex;
  }
  return error;
}

// A character of ISO-8859-1 in UTF-8.
void AppendLatin1(unsigned c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else {
    // Codes from 0x80 to 0xFF take two bytes: 0xE9 gives 0xC3 0xA9. Callers cast through unsigned
    // char, so c is never above 0xFF.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// True when `text` is UTF-8 and holds a character beyond ASCII.
bool IsWideUtf8(std::string_view text) {
  bool wide = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // How many bytes follow this first one; 4 marks a byte that cannot start a character, such as
    // a stray 0x80 or 0xC0.
    std::size_t more = c < 0x80                ? 0
                       : c >= 0xC2 && c < 0xE0 ? 1
                       : c >= 0xE0 && c < 0xF0 ? 2
                       : c >= 0xF0 && c < 0xF5 ? 3
                                               : 4;
    // The last byte of the character is at i + more, so a sequence cut off by the end fails before
    // text[i + k] is read.
    if (more == 4 || (more > 0 && i + more >= text.size())) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    wide = wide || more > 0;
    i += 1 + more;
  }
  return wide;
}

// The names of the twelve note values 1 to 12, c to b.
constexpr std::string_view kNames[] = {"c",  "c#", "d",  "d#", "e",  "f",
                                       "f#", "g",  "g#", "a",  "a#", "b"};

}  // namespace

int NearestOttTempo(int bpm) {
  if (bpm <= kOttTempi.front()) return kOttTempi.front();
  if (bpm >= kOttTempi.back()) return kOttTempi.back();
  int best = kOttTempi.front();
  double best_distance = 1e9;
  for (int tempo : kOttTempi) {
    // Distance is a ratio, not a difference: for 100 with steps at, say, 82 and 120, 120 wins (1.2
    // times against about 1.22) although 82 is closer in bpm.
    const double distance = std::fabs(std::log(static_cast<double>(bpm) / tempo));
    if (distance < best_distance - 1e-12) {
      best = tempo;
      best_distance = distance;
    }
  }
  return best;
}

// Each field goes through next, which leaves its number in value and its byte in field; the
// following call overwrites both, so whatever is needed later is copied first. Loops, styles,
// volumes and later tempi do not reach the tune, but their bits must still be read, or the fields
// after them would be taken from the wrong place.
OttRead ReadOtt(std::string_view bytes) {
  OttRead read;
  read.tune.tempo = kOttDefaultTempo;
  BitReader in(bytes);
  std::size_t field = 0;
  // Notes read so far are dropped with their offsets, so a failed read never looks like a short
  // tune; the name and tempo already read remain.
  auto fail = [&](Kind kind) {
    read.tune.notes.clear();
    read.tune.offsets.clear();
    read.error = ErrorAt(bytes, field, kind);
    return read;
  };
  // Reads the next field, remembering where it starts for an error.
  unsigned value = 0;
  auto next = [&](int count) {
    field = in.byte();
    return in.Read(count, &value);
  };

  if (!next(8)) return fail(Kind::kOttTruncated);
  if (value < 2) return fail(Kind::kOttCommand);
  if (!next(7)) return fail(Kind::kOttTruncated);
  if (value != kRingingToneProgramming) return fail(Kind::kOttCommand);
  in.Align();
  if (!next(7)) return fail(Kind::kOttTruncated);
  if (value != kSound) return fail(Kind::kOttCommand);
  if (!next(3)) return fail(Kind::kOttTruncated);
  if (value != kBasicSongType) return fail(Kind::kOttSongType);
  if (!next(4)) return fail(Kind::kOttTruncated);
  const unsigned title = value;
  std::string raw;
  for (unsigned i = 0; i < title; ++i) {
    if (!next(8)) return fail(Kind::kOttTruncated);
    raw.push_back(static_cast<char>(value));
  }
  // gammu writes the bytes of a UTF-8 name where ISO-8859-1 belongs; a
  // title that is UTF-8 with a character beyond ASCII is read as such.
  if (IsWideUtf8(raw)) {
    read.tune.name = raw;
  } else {
    for (char c : raw) AppendLatin1(static_cast<unsigned char>(c), &read.tune.name);
  }

  if (!next(8)) return fail(Kind::kOttTruncated);
  const unsigned patterns = value;
  int octave = kOttDefaultOctave;
  bool tempo_set = false;
  for (unsigned p = 0; p < patterns; ++p) {
    if (!next(3)) return fail(Kind::kOttTruncated);
    const std::size_t header = field;
    if (value != kPatternHeader) return fail(Kind::kOttInstruction);
    // Two bits are read only to get past them; value then holds the four bits of the loop.
    if (!next(2) || !next(4)) return fail(Kind::kOttTruncated);
    // The count goes up for each loop, but only the first one's place is kept. It comes from
    // header, as field has moved on since.
    if (value != kNoLoop && read.loops_ignored++ == 0) read.first_loop_byte = header;
    if (!next(8)) return fail(Kind::kOttTruncated);
    const unsigned instructions = value;
    for (unsigned i = 0; i < instructions; ++i) {
      if (!next(3)) return fail(Kind::kOttTruncated);
      const std::size_t instruction = field;
      switch (value) {
        case kNoteInstruction: {
          Note note;
          if (!next(4)) return fail(Kind::kOttTruncated);
          const unsigned pitch = value;
          if (pitch > 12) return fail(Kind::kOttInstruction);
          if (!next(3)) return fail(Kind::kOttTruncated);
          if (value > 5) return fail(Kind::kOttInstruction);
          note.length = 1 << value;
          if (!next(2)) return fail(Kind::kOttTruncated);
          // The two bits hold either 0 to 2 dots or, as 3, the triplet, so a note read here never
          // has both.
          note.dots = value == 3 ? 0 : static_cast<int>(value);
          note.triplet = value == 3;
          if (pitch == 0) {
            note.rest = true;
          } else {
            note.letter = kNames[pitch - 1][0];
            note.sharp = kNames[pitch - 1].size() > 1;
            note.octave = octave;
          }
          read.tune.notes.push_back(note);
          read.tune.offsets.push_back(instruction);
          break;
        }
        case kScaleInstruction:
          if (!next(2)) return fail(Kind::kOttTruncated);
          octave = kOttMinOctave + static_cast<int>(value);
          break;
        case kStyleInstruction:
          if (!next(2)) return fail(Kind::kOttTruncated);
          break;
        case kTempoInstruction: {
          if (!next(5)) return fail(Kind::kOttTruncated);
          const int tempo = kOttTempi[value];
          // A Tune has one tempo, so the first one read stands, even when it comes after notes.
          // Repeats of it are not counted: WriteOtt puts the tempo into each pattern, and its
          // output so reads back without this remark.
          if (!tempo_set) {
            read.tune.tempo = tempo;
            tempo_set = true;
          } else if (tempo != read.tune.tempo && read.tempo_changes_ignored++ == 0) {
            read.first_tempo_change_byte = instruction;
          }
          break;
        }
        case kVolumeInstruction:
          if (!next(4)) return fail(Kind::kOttTruncated);
          break;
        default:
          return fail(Kind::kOttInstruction);
      }
    }
  }
  // Reading ends with the last pattern; bytes after it are not looked at.
  return read;
}

namespace {

// Writes fields of bits, most significant first.
class BitWriter {
 public:
  // Appends the `count` low bits of `value`.
  void Write(int count, unsigned value) {
    for (int i = count - 1; i >= 0; --i, ++bit_) {
      // A byte is added only when its first bit is due, and starts as zeros, so only the one bits
      // need setting.
      if (bit_ % 8 == 0) bytes_.push_back('\0');
      if ((value >> i) & 1u)
        bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bit_ % 8)));
    }
  }

  // Fills the last byte with zero bits.
  void Align() { bit_ = (bit_ + 7) / 8 * 8; }

  // Where the next bit goes, and the bytes so far.
  std::size_t bit() const { return bit_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
  std::size_t bit_ = 0;
};

// One instruction: its id, its value and the value's width in bits.
struct Instruction {
  unsigned id;
  unsigned value;
  int bits;
};

// The name as ISO-8859-1 bytes; false when it is not UTF-8 or has a
// character outside ISO-8859-1.
bool Latin1Of(std::string_view name, std::string* out) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < name.size() &&
               (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
      // 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9. The ++i steps over the second byte, which the
      // condition has checked to be there.
      out->push_back(static_cast<char>(((c & 0x03) << 6) | (name[++i] & 0x3F)));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

OttWrite WriteOtt(const Tune& tune) {
  OttWrite write;
  auto fail = [&](WriteError::Kind kind, std::size_t note) {
    write.bytes.clear();
    write.error.kind = kind;
    write.error.note = note;
    return write;
  };
  std::string title;
  if (!Latin1Of(tune.name, &title) || title.size() > kOttMaxTitle)
    return fail(WriteError::Kind::kName, 0);
  // Stays -1 for a tune without a tempo, which then gets no tempo instruction; a tempo that is not
  // exactly one of the steps is an error.
  int tempo_index = -1;
  if (tune.tempo != 0) {
    for (std::size_t i = 0; i < kOttTempi.size(); ++i) {
      if (kOttTempi[i] == tune.tempo) tempo_index = static_cast<int>(i);
    }
    if (tempo_index < 0) return fail(WriteError::Kind::kTempo, 0);
  }

  // The instructions of each pattern: the tempo and the scale again at the
  // start of each, so that each pattern reads alone.
  std::vector<std::vector<Instruction>> patterns;
  int scale = -1;
  auto open_pattern = [&] {
    patterns.emplace_back();
    scale = -1;
    if (tempo_index >= 0)
      patterns.back().push_back({kTempoInstruction, static_cast<unsigned>(tempo_index), 5});
  };
  open_pattern();
  for (std::size_t i = 0; i < tune.notes.size(); ++i) {
    const Note& note = tune.notes[i];
    int duration = -1;
    for (int d = 0; d <= 5; ++d) {
      if (note.length == 1 << d) duration = d;
    }
    // The specifier has one value for the triplet and none for a dotted triplet, so that pair is
    // refused, as are lengths shorter than a 32nd.
    if (duration < 0 || note.dots < 0 || note.dots > 2 || (note.dots > 0 && note.triplet))
      return fail(WriteError::Kind::kLength, i);
    const unsigned specifier = note.triplet ? 3u : static_cast<unsigned>(note.dots);
    unsigned pitch = 0;
    int octave = scale;
    if (!note.rest) {
      int semitone = -1;
      for (std::size_t k = 0; k < 12; ++k) {
        if (kNames[k][0] == note.letter && (kNames[k].size() > 1) == note.sharp)
          semitone = static_cast<int>(k);
      }
      octave = note.octave;
      // kNames has no "e#" or "b#", so the search leaves -1 for them. e# is written as f, and b#
      // as c one octave up; this comes before the range test, so b# in the highest octave is
      // refused.
      if (note.sharp && note.letter == 'e') semitone = 5;
      if (note.sharp && note.letter == 'b') {
        semitone = 0;
        ++octave;
      }
      if (semitone < 0 || octave < kOttMinOctave || octave > kOttMaxOctave)
        return fail(WriteError::Kind::kPitch, i);
      pitch = static_cast<unsigned>(semitone + 1);
    }
    // A scale and its note must go into the same pattern, as a new pattern forgets the scale, so
    // room for both is sought at once.
    const std::size_t needed = 1 + (octave != scale ? 1 : 0);
    if (patterns.back().size() + needed > kOttMaxInstructions) {
      if (patterns.size() == kOttMaxPatterns) return fail(WriteError::Kind::kTooMany, i);
      open_pattern();
    }
    // A rest carries the current scale as its octave and needs no scale instruction. The test for
    // it matters after open_pattern: scale is then -1 while octave still holds the old one, and
    // the rest would get an instruction.
    if (!note.rest && octave != scale) {
      patterns.back().push_back(
          {kScaleInstruction, static_cast<unsigned>(octave - kOttMinOctave), 2});
      scale = octave;
    }
    // Nine bits, 4 of pitch, 3 of duration and 2 of specifier, in the order ReadOtt takes them: a
    // quarter a is 10 << 5 | 2 << 2 | 0 = 328.
    patterns.back().push_back(
        {kNoteInstruction, (pitch << 5) | (static_cast<unsigned>(duration) << 2) | specifier, 9});
  }

  BitWriter out;
  out.Write(8, 2);
  out.Write(7, kRingingToneProgramming);
  out.Align();
  out.Write(7, kSound);
  out.Write(3, kBasicSongType);
  out.Write(4, static_cast<unsigned>(title.size()));
  for (char c : title) out.Write(8, static_cast<unsigned char>(c));
  out.Write(8, static_cast<unsigned>(patterns.size()));
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    out.Write(3, kPatternHeader);
    out.Write(2, static_cast<unsigned>(p % 4));
    out.Write(4, kNoLoop);
    out.Write(8, static_cast<unsigned>(patterns[p].size()));
    for (const Instruction& instruction : patterns[p]) {
      out.Write(3, instruction.id);
      out.Write(instruction.bits, instruction.value);
    }
  }
  out.Align();
  out.Write(8, 0);
  write.bytes = std::move(out.bytes());
  return write;
}

std::string OttTitle(std::string_view wanted) {
  // In ISO-8859-1, then back in UTF-8 as WriteOtt reads it.
  std::string latin1;
  while (!wanted.empty() && latin1.size() < kOttMaxTitle) {
    const Utf8Character character = FirstCharacter(wanted);
    wanted.remove_prefix(character.size);
    if (character.code <= 0xFF) {
      latin1.push_back(static_cast<char>(character.code));
      continue;
    }
    // A character beyond ISO-8859-1 becomes its base letters, or "?" when it has none, so a name
    // in another script turns into question marks rather than nothing.
    const std::string_view base = BaseLetters(character.code);
    latin1 += base.empty() ? std::string_view("?") : base;
  }
  // "Œ" as "OE" may go one past.
  latin1.resize(std::min(latin1.size(), kOttMaxTitle));
  std::string title;
  for (char c : latin1) AppendLatin1(static_cast<unsigned char>(c), &title);
  return title;
}

NotationFit FitToOtt(const Tune& tune) {
  NotationFit fit;
  fit.tune = tune;
  FittedMelody notes = Fit(tune.notes, kOttFit);
  fit.tune.notes = std::move(notes.notes);
  fit.counts = notes.counts;
  // 0 means no tempo and stays 0; NearestOttTempo would turn it into the lowest step.
  if (tune.tempo != 0) fit.tune.tempo = NearestOttTempo(tune.tempo);
  fit.tempo_changed = fit.tune.tempo != tune.tempo;
  fit.tune.name = OttTitle(tune.name);
  fit.name_changed = fit.tune.name != tune.name;
  return fit;
}

}  // namespace quavix

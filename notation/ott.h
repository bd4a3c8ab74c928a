// The Nokia Smart Messaging ringing tone (".ott", ".rng"), the binary form in
// which Nokia phones take a melody by SMS: bits packed most significant
// first, a command part, the basic song type, a title and patterns of
// instructions (note, scale, style, tempo, volume).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "notation/note.h"
#include "notation/profile.h"
#include "notation/text_error.h"
#include "notation/fit.h"
#include "notation/writable.h"

namespace quavix {

// The tempi a ringing tone can have, quarters a minute: the 32 steps that
// RTTTL also names.
inline constexpr const std::array<int, 32>& kOttTempi = kRtttlTempoSteps;
// The tempo of a ringing tone without a tempo instruction.
constexpr int kOttDefaultTempo = 63;
// Its scales A 440 Hz to A 3520 Hz, the octaves Note counts as 1 to 4; a note
// before any scale instruction is in the scale of A 880 Hz.
constexpr int kOttMinOctave = 1;
constexpr int kOttMaxOctave = 4;
constexpr int kOttDefaultOctave = 2;
// The longest title, in ISO-8859-1 characters.
constexpr std::size_t kOttMaxTitle = 15;
// The most patterns in a ringing tone, and instructions in a pattern.
constexpr std::size_t kOttMaxPatterns = 255;
constexpr std::size_t kOttMaxInstructions = 255;
// What a ringing tone writes: every length with up to two dots, triplets but
// no dotted one, octaves 1 to 4, no sharp e or b.
inline constexpr FitTarget kOttFit = {.lengths = 0x3F,
                                      .dotted_triplets = false,
                                      .min_octave = kOttMinOctave,
                                      .max_octave = kOttMaxOctave,
                                      .sharp_e_b = false};

// The tempo of kOttTempi nearest to `bpm` (by ratio, as the ear hears it;
// the slower of two as near).
int NearestOttTempo(int bpm);

// A melody read from a ringing tone, what was left out of it, or where the
// bytes could not be read.
struct OttRead {
  // The title, from ISO-8859-1 to UTF-8 (as it is when it is UTF-8 with a
  // character beyond ASCII: gammu writes a name so); the first tempo instruction's tempo
  // (kOttDefaultTempo without one); the notes and rests of every pattern in
  // turn. Without notes when `error` is set.
  Tune tune;
  // kOttCommand, kOttSongType, kOttInstruction or kOttTruncated; `offset` is
  // the byte where the bad field starts, `token` that byte in hexadecimal
  // ("0x4b"); `line` and `column` are 0.
  TextError error;
  // Patterns that ask to be repeated (or repeated forever), read once: a
  // phone repeats the whole tone as it rings.
  int loops_ignored = 0;
  // Tempo instructions after the first that change the tempo: the tune has
  // one tempo.
  int tempo_changes_ignored = 0;
  // The bytes where the first of each starts (the pattern's header, the
  // tempo instruction); kNoOffset when there is none.
  std::size_t first_loop_byte = kNoOffset;
  std::size_t first_tempo_change_byte = kNoOffset;
  // True when the bytes were read whole.
  bool ok() const { return error.ok(); }
};

// Reads a ringing tone: the command count, the ringing tone programming
// command (0100101 and a filler bit), the sound command (0011101), the basic
// song type (001), the title (length in 4 bits, then 8 bits a character),
// the pattern count and the patterns, each a header (000, its id, its loop
// value, its instruction count) and its instructions: note 001 (a value 0,
// a pause, or 1 to 12, c to b; a duration 0, whole, to 5, a 32nd; none,
// dotted, twice dotted or 2/3), scale 010, style 011, tempo 100, volume
// 101. Style and volume instructions are left out; bytes after the last
// pattern are ignored. A note value 13 to 15, a duration 6 or 7 or an
// instruction id 000, 110 or 111 is a kOttInstruction error.
OttRead ReadOtt(std::string_view bytes);

// `wanted` (UTF-8) as a ringing tone's title holds it, in UTF-8: each
// character of ISO-8859-1 as it is, a Latin letter beyond it as its base
// letter ("ł" as "l", notation/name.h), any other character as "?"; its
// first kOttMaxTitle characters.
std::string OttTitle(std::string_view wanted);

// The tune brought to what WriteOtt writes: its notes fitted to kOttFit
// (each note outside octaves 1 to 4 into the nearer of them, a sharp e as f,
// a sharp b as the c above, a dotted note of a triplet plain), the tempo to
// NearestOttTempo (0 stays 0), the name to OttTitle. Only a tune of more
// notes than kOttMaxPatterns patterns hold is then refused.
NotationFit FitToOtt(const Tune& tune);

// The tune written as a ringing tone, or what does not fit.
struct OttWrite {
  std::string bytes;  // empty when `error` is set
  WriteError error;
  // True when the tune was written.
  bool ok() const { return error.ok(); }
};

// Writes the tune as one pattern, A, played once, or as several when it
// takes more than kOttMaxInstructions instructions (gammu reads only files
// of one pattern). Each pattern starts with the tempo and the scale of its
// first note; a rest at the start is kept. Refuses a title longer than
// kOttMaxTitle or with a character outside ISO-8859-1 (the name is read as
// UTF-8), a tempo other than 0 that is not one of kOttTempi (0 writes no
// tempo instruction), a note outside octaves 1 to 4, a note both dotted and
// of a triplet, and more than kOttMaxPatterns patterns. A sharp e is written
// f, a sharp b the c above.
OttWrite WriteOtt(const Tune& tune);

}  // namespace quavix

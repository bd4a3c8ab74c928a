// iMelody, the melody text of EMS messages and of Sony Ericsson, Motorola and
// Samsung phones (".imy"): read as versions 1.0 and 1.2 are written in the
// wild, written as version 1.2.
//
// Readers disagree on the octave prefix "*n". Android's player keeps it for
// every note that follows, up to the next prefix; gammu writes it for one
// note only, a note without one being in "*4". ReadImelody reads Android's
// way: it is the player through which most phones in use sound an iMelody
// file today, and compact files that write a prefix only where the octave
// changes (the 128 bytes of an EMS message reward it) sound right only that
// way. It counts the notes that the other reading would place in another
// octave. WriteImelody writes so that both readings hear the same notes: a
// prefix on every note outside "*4", and "*4" on the first note back in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "notation/fit.h"
#include "notation/note.h"
#include "notation/text_error.h"
#include "notation/writable.h"

namespace quavix {

// The tempo an iMelody player takes when BEAT is left out or out of range.
constexpr int kImelodyDefaultTempo = 120;
// The tempi that BEAT takes, quarters a minute.
constexpr int kImelodyMinTempo = 25;
constexpr int kImelodyMaxTempo = 900;
// The octaves "*0" to "*8", counted as Note counts them.
constexpr int kImelodyMinOctave = -2;
constexpr int kImelodyMaxOctave = 6;
// The most notes and rests that ReadImelody takes, repeats expanded.
constexpr std::size_t kImelodyMaxNotes = 8192;
// What iMelody writes: every length with up to two dots, triplets but no
// dotted one, the octaves "*0" to "*8", no sharp e or b.
inline constexpr FitTarget kImelodyFit = {.lengths = 0x3F,
                                          .dotted_triplets = false,
                                          .min_octave = kImelodyMinOctave,
                                          .max_octave = kImelodyMaxOctave,
                                          .sharp_e_b = false};

// A melody read from an iMelody text, what was left out of it, or where the
// text could not be read.
struct ImelodyRead {
  // NAME: as written (empty without it); BEAT: (kImelodyDefaultTempo without
  // one, or when it is not a number from 25 to 900); the notes with repeats
  // expanded. Without notes when `error` is set.
  Tune tune;
  TextError error;
  // A BEAT: line that was not a number from 25 to 900, and so left out.
  bool beat_ignored = false;
  // Where the BEAT: value, the first effect, volume change, endless repeat
  // and repeat are written, in bytes from the start of the text; kNoOffset
  // when there is none.
  std::size_t beat_offset = kNoOffset;
  std::size_t first_effect_offset = kNoOffset;
  std::size_t first_volume_offset = kNoOffset;
  std::size_t first_endless_offset = kNoOffset;
  std::size_t first_repeat_offset = kNoOffset;
  // ledon, ledoff, vibeon, vibeoff, backon and backoff: the phone's light
  // and vibration, which a melody here does not hold.
  int effects_skipped = 0;
  // Volume changes inside the melody ("V+", "V-", "V7").
  int volumes_skipped = 0;
  // Repeat blocks "(... @0)", which repeat forever: read once.
  int endless_repeats = 0;
  // Repeat blocks "(... @n)" of at least one note, n from 1, read as
  // Android's player plays them: once, then n times again. Players that
  // play a block n times in all hear them shorter.
  int repeats = 0;
  // Notes that the one-note reading of the octave prefix (gammu's) would
  // place in another octave, and where the first of them is written (line
  // and column counted from 1, the column in bytes; its offset in bytes).
  int read_differently = 0;
  std::size_t first_different_line = 0;
  std::size_t first_different_column = 0;
  std::size_t first_different_offset = 0;
  // True when the text was read whole.
  bool ok() const { return error.ok(); }
};

// Reads an iMelody object: a BEGIN:IMELODY line, header lines (VERSION: 1.0
// or 1.2; NAME:; BEAT:; any other ignored, as players do), a MELODY: line,
// which may go on over the lines before END:IMELODY, and END:IMELODY. Lines
// end with CR LF, LF or a lone CR; header names in any case; the spaces that
// web pages paste (PastedSpaceSize) are spaces. In the melody, spaces are
// skipped; a note is an optional octave prefix "*0" to "*8", an optional "#"
// or "&" (sharp or flat), a letter "c" to "b", a duration "0" (whole) to "5"
// (a 32nd) and an optional "." (dotted), ":" (twice dotted) or ";" (one of a
// triplet); "r" and a duration is a rest. A repeat block "( ... @n)" is read
// as Android's player plays it: once, then n times again, "@0" once (see
// `endless_repeats`); blocks do not nest. Effects and volume changes are
// skipped and counted. More than kImelodyMaxNotes notes is a kImelodyTooLong
// error.
ImelodyRead ReadImelody(std::string_view text);

// `wanted` as an iMelody NAME: line holds it: whole, each line break (CR,
// LF) a space, since the line holds any other character.
std::string ImelodyName(std::string_view wanted);

// The tune brought to what WriteImelody writes: its notes fitted to
// kImelodyFit (each note outside "*0" to "*8" into the nearer of them, a
// sharp e as f, a sharp b as the c above, a dotted note of a triplet plain),
// the tempo into 25 to 900 (0 stays 0), and each line break of the name a
// space. WriteImelody then writes it.
NotationFit FitToImelody(const Tune& tune);

// The tune written as an iMelody 1.2 object, or what does not fit.
struct ImelodyWrite {
  std::string text;  // empty when `error` is set
  WriteError error;
  // True when the tune was written.
  bool ok() const { return error.ok(); }
};

// Writes BEGIN:IMELODY, VERSION:1.2, FORMAT:CLASS1.0, NAME: (when the tune
// has a name), BEAT: (when it has a tempo), MELODY: and END:IMELODY, each
// line ending with CR LF. Refuses a name with a line break (kName), a tempo
// other than 0 outside 25 to 900 (kTempo), a note outside the octaves "*0"
// to "*8" (kPitch), and a note both dotted and of a triplet (kLength). A
// sharp e is written f, a sharp b the c above.
ImelodyWrite WriteImelody(const Tune& tune);

}  // namespace quavix

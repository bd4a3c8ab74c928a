// The phones and players a melody can be made for: what each reads and what
// it takes, every number with where it comes from.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "notation/note.h"

namespace quavix {

// Where a number of the table comes from.
struct ProfileSource {
  // The document, page or tracker thread; empty when nothing gives the
  // number: the table then sets no limit there, whatever the number says.
  std::string_view where = {};
  // True when this is the only source found for the number: no second one
  // confirms it.
  bool only = false;
};

// One phone or player. Each group of numbers is a limit only when its source
// names where it comes from.
struct Profile {
  // The name --phone takes.
  std::string_view name = {};
  // What it is, in a few English words.
  std::string_view title = {};
  // The notation it reads, as --from and --format name it.
  std::string_view notation = {};

  // How much it takes, 0 where nothing is known: notes (a rest counts as a
  // note), characters of its text, bytes of its text or message.
  int max_notes = 0;
  int max_chars = 0;
  int max_bytes = 0;
  ProfileSource size_source = {};

  // The lengths it plays: bit n for a whole note divided by 2^n, so 1 is
  // whole notes only, 0x3F every length from 1 to 32 and 0xFF every length
  // of the note model, from 1 to 128.
  unsigned lengths = 0;
  // The dots it plays after a length (0, 1 or 2) and whether it plays
  // triplets.
  int max_dots = 0;
  bool triplets = false;
  // Whether it reads a dotted note's dot only before the octave ("8c.6"),
  // not after it ("8c6."), in RTTTL; from `length_source` too.
  bool dot_before_octave = false;
  ProfileSource length_source = {};

  // Its octaves, counted as Note counts them.
  int min_octave = 0;
  int max_octave = 0;
  ProfileSource octave_source = {};

  // Its tempos in quarters a minute: `tempo_steps` when it plays only those,
  // otherwise every tempo from `min_tempo` to `max_tempo`; all 0 when its
  // notation has no tempo or nothing is known of it.
  std::span<const int> tempo_steps = {};
  int min_tempo = 0;
  int max_tempo = 0;
  ProfileSource tempo_source = {};

  // The frequencies its sound takes, in whole hertz; 0 where nothing is
  // known.
  int min_hz = 0;
  int max_hz = 0;
  ProfileSource frequency_source = {};

  // The longest name it takes, in characters; 0 when its notation has no
  // name or nothing is known of it.
  int max_name = 0;
  ProfileSource name_source = {};
};

// The 32 tempos of RTTTL and of Smart Messaging's tempo instruction, from 25
// to 900 quarters a minute.
inline constexpr std::array<int, 32> kRtttlTempoSteps = {
    25,  28,  31,  35,  40,  45,  50,  56,  63,  70,  80,  90,  100, 112, 125, 140,
    160, 180, 200, 225, 250, 285, 320, 355, 400, 450, 500, 565, 635, 715, 800, 900};

// Every profile, in the order --help lists them.
std::span<const Profile> Profiles();

// The profile called `name`; nullptr when there is none.
const Profile* FindProfile(std::string_view name);

// Whether a limit comes with `source`.
inline bool Known(const ProfileSource& source) {
  return !source.where.empty();
}

// Whether `profile` plays notes of `length` (a whole note divided by it).
bool PlaysLength(const Profile& profile, int length);

// The length of `lengths` (bits as Profile::lengths counts them) nearest in
// time to `length`, the longer of two as near; `length` itself when
// `lengths` holds none.
int NearestLength(unsigned lengths, int length);

// The tempo nearest to `bpm` that `profile` plays; the lower of two equally
// near steps; `bpm` itself when the profile says nothing of tempos.
int NearestTempo(const Profile& profile, int bpm);

// Whether `profile` plays notes of `octave`; true when it says nothing of
// octaves.
bool PlaysOctave(const Profile& profile, int octave);

// `octave` (as Note counts it) as `notation` writes it: RTTTL's octave 5
// is 2 here, the Nokia Composer's octave 1 is 2, iMelody's "*4" is 2.
int OctaveAsWritten(std::string_view notation, int octave);

// Whether `profile` plays `bpm`; true as well when it says nothing of
// tempos.
bool PlaysTempo(const Profile& profile, int bpm);

}  // namespace quavix

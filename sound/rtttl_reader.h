// RTTTL melodies read as they are written in the wild.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sound/notes.h"

namespace quavix {

// What RTTTL takes when a setting is left out: d=4, o=6, b=63.
constexpr int kRtttlDefaultLength = 4;
constexpr int kRtttlDefaultOctave = 6;
constexpr int kRtttlDefaultTempo = 63;

// An RTTTL melody as read, or where it could not be read.
struct RtttlMelody {
  std::string name;                // as written, spaces around it left out
  int tempo = kRtttlDefaultTempo;  // b=, quarters a minute
  std::vector<WideNote> notes;     // empty when `error` is set
  TextError error;
  bool ok() const { return error.ok(); }
};

// Reads NAME:SETTINGS:NOTES. SETTINGS are d= (length 1, 2, 4, 8, 16 or 32),
// o= (octave 4 to 7) and b= (tempo, a whole number from 1 to 9999), in any
// order, any of them left out. NOTES are separated by commas: a length, a
// letter "c" to "b", "h" for b or "p" for a pause, "#" for sharp, an
// octave, each left out for the default but the letter; a dot for a dotted
// length, after the length, the letter or the octave ("8c.", "8.c",
// "8c.6", "8c6."). Upper and lower case alike; spaces, tabs and line breaks
// around every part; a comma after the last note. A text of nothing but
// spaces and line breaks is a melody without notes, and without a name.
RtttlMelody ReadRtttl(std::string_view text);

}  // namespace quavix

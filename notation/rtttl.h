// Melodies in RTTTL, the ringtone text of Nokia phones and of most ringtone
// players: NAME:d=4,o=5,b=TEMPO:notes. Read as they are written in the wild,
// written as strict players take them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/fit.h"
#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// What RTTTL takes when a setting is left out: d=4, o=6, b=63.
constexpr int kRtttlDefaultLength = 4;
constexpr int kRtttlDefaultOctave = 6;
constexpr int kRtttlDefaultTempo = 63;

// The octaves that the melodies in the wild write: 0 to 9 (the note
// model's -3 to 6), of which players take 4 to 7.
constexpr int kRtttlMinOctave = 0;
constexpr int kRtttlMaxOctave = 9;

// The extended RTTTL's most loops, l=15, which plays the melody for ever.
constexpr int kRtttlMaxLoops = 15;

// Reads NAME:SETTINGS:NOTES as players and the collections in the wild write
// it. SETTINGS are d= (length 1, 2, 4, 8, 16, 32, 64 or 128), o= (octave 0 to
// 9) and b= (tempo, a whole number from 1 to 9999, "bpm" after it allowed in
// any case), and the extended RTTTL's s= (style n, c or s) and l= (loops 0 to
// 15), in any order, any of them left out or repeated (the last one holds);
// a style other than n and loops are played as written, once, and said in
// `remarks` (kStyleIgnored, kLoopsPlayedOnce). NOTES are separated by commas:
// a length, a letter "c" to "b", "h" for b or "p" for a pause, "#" or "_" for
// sharp after the letter or "#" before it, an octave 0 to 9, each left out
// for the default but the letter; a dot for a dotted length, after the
// length, the letter or the octave ("8c.", "8.c", "8c.6", "8c6."). The sharps
// written "_" or before their letter are said in `remarks` (kSharpsBefore,
// kSharpsUnderscored), with where the first one is. Upper and lower case
// alike; spaces, tabs, line breaks and the spaces that web pages paste
// (PastedSpaceSize) around every part; a comma after the last note. The
// tune's name is as written, spaces around it left out; its tempo is b=
// (kRtttlDefaultTempo when left out). A text of nothing but spaces and line
// breaks is a melody without notes, and without a name. A bad setting or
// note is an error, and the reading goes on at the next comma: `error` is
// the first, TuneRead::further_errors the others, up to kMaxReadErrors in
// all (a text without its two colons is one error).
TuneRead ReadRtttl(std::string_view text);

// What RTTTL writes: every length from 1 to 32, plain or with one dot, no
// triplet, its octaves 4 to 7 (1 to 4 as Note counts them), no sharp on e or
// b (written as the notes they sound).
inline constexpr FitTarget kRtttlFit = {.lengths = 0x3F,
                                        .max_dots = 1,
                                        .triplets = false,
                                        .min_octave = 1,
                                        .max_octave = 4,
                                        .sharp_e_b = false};

// The most characters of an RTTTL name.
constexpr int kRtttlNameMaxChars = 10;

// `wanted` (UTF-8) reduced to what RTTTL allows: printable ASCII without
// spaces, ':' or ',', each Latin letter beyond ASCII written as its base
// letter ("été" as "ete", notation/name.h), at most kRtttlNameMaxChars
// characters; empty when nothing is left.
std::string RtttlNameOf(std::string_view wanted);

// RtttlNameOf(wanted), or "quavix" when nothing is left.
std::string RtttlName(std::string_view wanted);

// The name for a melody read from the file `path`: its base name without
// directory or extension, reduced as RtttlName does.
std::string RtttlNameOfFile(std::string_view path);

// The melody as one RTTTL line (no line break). Notes and rests that match
// the defaults d=4 and o=5 leave them out; the sharps of e and b, which RTTTL
// cannot write, become the notes they sound. A dotted note is written with
// its dot last ("8c6."); every note must be one that RTTTL writes: at most
// one dot, no triplet, an octave 1 to 4, and no b sharp in octave 4 (it
// sounds as the c above).
std::string RtttlLine(std::string_view name, const std::vector<Note>& notes, int bpm);

// `line`, an RTTTL line as RtttlLine writes it, with the dot of each dotted
// note that has an octave put before the octave ("8c6." becomes "8c.6"), for
// the players that read a dot only there.
std::string DotsBeforeOctaves(std::string_view line);

}  // namespace quavix

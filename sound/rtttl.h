// Melodies in RTTTL, the ringtone text of Nokia phones and of most ringtone
// players: NAME:d=4,o=5,b=TEMPO:notes.
#pragma once

#include "sound/notes.h"

#include <string>
#include <string_view>
#include <vector>

namespace quavix {

// The tempo used when none is asked for: one of RTTTL's standard tempos, so
// that strict players take the line as it is.
constexpr int kDefaultTempo = 125;
constexpr int kMinTempo = 25;
constexpr int kMaxTempo = 900;

// `wanted` reduced to what RTTTL allows: printable ASCII without spaces,
// ':' or ',', at most 10 characters; "quavix" when nothing is left.
std::string RtttlName(std::string_view wanted);

// The name for a melody read from the file `path`: its base name without
// directory or extension, reduced as RtttlName does.
std::string RtttlNameOfFile(std::string_view path);

// The melody as one RTTTL line (no line break). Notes and rests that match
// the defaults d=4 and o=5 leave them out; the sharps of e and b, which RTTTL
// cannot write, become the notes they sound.
std::string RtttlLine(std::string_view name, const std::vector<Note>& notes, int bpm);

}  // namespace quavix

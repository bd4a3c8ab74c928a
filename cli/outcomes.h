// What a conversion session did (melody/session.h), told as quavix-convert
// tells it: the outcomes, in the words of melody/words.h, as messages on
// standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/stream.h"
#include "melody/session.h"
#include "melody/words.h"

namespace quavix {

// quavix-convert's catalogue (gettext, through _()) as the shared words take
// it.
const Translation& ProgramWords();

// Reports each of `outcomes`, of the melody `melody` of the input named
// `input` in messages, in order: as errors, a text that cannot be read,
// naming the line, the column and the bad token, or that is too long; as
// warnings (which -q silences), what the fit changed, the tempo brought
// into range, a keypad text longer than the window, a melody without notes
// in RTTTL. Returns whether it said anything (even when -q keeps the
// warnings to itself).
bool ReportOutcomes(const std::vector<Outcome>& outcomes, const char* input, const Melody& melody);

// Reports that `error` kept `melody` of the input `input` from being read:
// its line, column and bad token, in words that say what was expected; with
// `located`, an error of a text as compilers write it (LocatedError,
// FILE:LINE:COLUMN: error: ...), the hint that follows it as a note
// unless `hint` is false.
void ReportReadError(const char* input, const Melody& melody, const TextError& error,
                     bool located = false, bool hint = true);

}  // namespace quavix

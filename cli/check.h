// quavix-convert --check: every problem of the melodies said at its place,
// nothing converted.
#pragma once

#include "cli/options.h"

namespace quavix {

// The profile --check holds the melodies against: --phone's, or the one of
// the output notation without its tempos (written as they are without a
// phone).
Profile CheckedProfile(const Settings& settings);

// Reads every input as `settings` asks and says each problem of its
// melodies on standard error as FILE:LINE:COLUMN: warning: WHAT; converts
// nothing. Returns the exit code: kExitOk when nothing was found, otherwise
// kExitFailure (and so when an input or a melody could not be read).
int CheckInputs(const Settings& settings);

}  // namespace quavix

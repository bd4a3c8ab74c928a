// What a melody is brought to before it is written: the one choice of the
// fit's target, from the output and the phone alone, and the text of a
// melody cut to what a phone takes. The fitter itself is notation/fit.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "notation/fit.h"
#include "notation/notations.h"
#include "notation/note.h"
#include "notation/profile.h"

namespace quavix {

// What a melody written in `output`, or played into a sound file (WAV,
// MIDI) when `output` is nullptr, is brought to: what the output holds
// (NotationRow::fit, within what the profile of its row plays, whatever its
// number of notes: RTTTL keeps lengths 1 to 32 with a dot and octaves 4
// to 7, iMelody, the ringing tone and the Composer what each writes, a sound
// file every note the model holds; only the Alcatel keypad and the Sendo
// text bring it to their two octaves and three lengths), and, with a
// `phone`, what the phone plays as well (CommonTarget), its most notes
// included. The one place where a front end's fit is chosen: the session
// asks it, and nothing else does.
FitTarget FitTargetFor(const NotationRow* output, const Profile* phone);

// The text of a melody in a notation, made to fit what a phone takes.
struct FittedText {
  std::string text;
  // The size of the whole melody's text, in characters or bytes as the
  // phone counts, and the notes and rests cut from its end to fit.
  std::size_t size = 0;
  int dropped = 0;
};

// `write` of `tune`, with as many notes cut from the end as it takes for
// the text to hold at most the phone's characters (counted as UTF-8
// characters) and bytes. A phone without such a limit takes it whole.
FittedText WriteToFit(const Tune& tune, const Profile& phone,
                      const std::function<std::string(const Tune&)>& write);

}  // namespace quavix

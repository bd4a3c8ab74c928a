// What the page's phone choice asks of the session that makes the melody's
// RTTTL line and sound files (web/phone.cc).
#pragma once

#include <string_view>

#include "melody/session.h"
#include "notation/notations.h"

namespace quavix {

// Puts into `options` the transposition and the phone that the page chose
// last (PageShape); the target of the fit is the file's to choose.
void ShapeForPage(SessionOptions* options);

// The melody imported last, while it is the page's melody (web/page.cc):
// puts its bytes and its notation in `input` and `from`; false when the
// upper box's keys are the melody.
bool ImportedMelody(std::string_view* input, const NotationRow** from);

}  // namespace quavix

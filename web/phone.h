// What the page's phone choice asks of the session that makes the melody's
// RTTTL line and sound files (web/phone.cc).
#pragma once

#include "melody/session.h"

namespace quavix {

// Puts into `options` the transposition and the phone that the page chose
// last (PageShape); the target of the fit is the file's to choose.
void ShapeForPage(SessionOptions* options);

}  // namespace quavix

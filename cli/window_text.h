// The window's count of characters (notation/window_text.h) in the encoding
// of quavix-convert's inputs.
#pragma once

#include "notation/window_text.h"

namespace quavix {

// The encoding of the inputs in the current locale: the locale's character
// set when it is not UTF-8, UTF-8 otherwise, and UTF-8 too in the C locale,
// whose ASCII says nothing of 8-bit text (see InputTextIsUtf8()).
TextEncoding InputEncoding();

}  // namespace quavix

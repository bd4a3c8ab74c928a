/*
 * Maps the locale's character set to a TextEncoding.
 */
#include "cli/window_text.h"

#include <cstdlib>

#include "cli/platform.h"

namespace quavix {

TextEncoding InputEncoding() {
  if (InputTextIsUtf8()) return TextEncoding::kUtf8;
  // MB_CUR_MAX follows the current locale, so setlocale() must run first.
  return MB_CUR_MAX == 1 ? TextEncoding::kSingleByte : TextEncoding::kLocale;
}

}  // namespace quavix

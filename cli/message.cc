#include "cli/message.h"

#include <cstdarg>
#include <cstdio>

namespace quavix {

void Message(int errnum, const char* format, ...) {
  std::fprintf(stderr, "%s: ", kProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  // TRANSLATORS: what comes before the system's reason for a failure.
  if (errnum != 0) std::fprintf(stderr, _(": %s"), ErrorText(errnum));
  std::fputc('\n', stderr);
}

}  // namespace quavix

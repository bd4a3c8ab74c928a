#include "cli/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace quavix {

void Message(int errnum, const char* format, ...) {
  std::fprintf(stderr, "%s : ", kProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  if (errnum != 0) std::fprintf(stderr, " : %s", std::strerror(errnum));
  std::fputc('\n', stderr);
}

}  // namespace quavix

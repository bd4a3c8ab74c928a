// The one way quavix-convert tells the user something on standard error.
#pragma once

namespace quavix {

// The program's name, as messages start with it.
inline constexpr const char kProgramName[] = "quavix-convert";

// Writes "quavix-convert : MESSAGE" and a newline on standard error, MESSAGE
// being `format` filled in as printf does, followed by " : REASON" when
// `errnum` is not 0, REASON being the system's text for that errno value.
void Message(int errnum, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace quavix

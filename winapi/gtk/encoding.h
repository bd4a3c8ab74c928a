// Conversions at a presenter's edge: the core's Windows-1252 text with
// CR LF line breaks, and the desktop's UTF-8 text with LF ones.
#pragma once

#include <string>
#include <string_view>

namespace quavix::winapi {

// Bytes that Windows-1252 leaves undefined come out as "?".
std::string Utf8FromAnsi(std::string_view ansi);

// Characters that Windows-1252 lacks, and invalid UTF-8, come out as "?".
std::string AnsiFromUtf8(std::string_view utf8);

// "\r\n" becomes "\n"; a lone "\r" stays.
std::string LfFromCrLf(std::string_view text);

// Every "\n" not already after "\r" becomes "\r\n".
std::string CrLfFromLf(std::string_view text);

}  // namespace quavix::winapi

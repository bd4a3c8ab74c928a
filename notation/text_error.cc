#include "notation/text_error.h"

#include <algorithm>

namespace quavix {

TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind) {
  TextError error;
  error.kind = kind;
  const std::string_view before = text.substr(0, at);
  const std::size_t newline = before.rfind('\n');
  error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  error.column = newline == std::string_view::npos ? at + 1 : at - newline;
  error.offset = at;
  error.token = std::string(text.substr(at, length));
  return error;
}

}  // namespace quavix

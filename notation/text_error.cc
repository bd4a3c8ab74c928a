#include "notation/text_error.h"

#include <algorithm>

namespace quavix {

std::size_t ByteOrderMarkSize(std::string_view text) {
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind) {
  TextError error;
  error.kind = kind;
  const std::string_view before = text.substr(0, at);
  error.line = 1;
  std::size_t line_start = std::min(ByteOrderMarkSize(text), at);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // CR LF is one line break.
    if (before[i] == '\n' || (before[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++error.line;
      line_start = i + 1;
    }
  }
  error.column = at - line_start + 1;
  error.offset = at;
  error.token = std::string(text.substr(at, length));
  return error;
}

}  // namespace quavix

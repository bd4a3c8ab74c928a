// Writing a whole output file safely.
#pragma once

#include <string>
#include <string_view>

namespace quavix {

// Writes `bytes` to `path`, replacing what it held. On failure reports
// "NAME: write error: REASON", REASON being the system's, and
// returns false; a regular file left partly written is removed.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quavix

// Writing a whole output file safely.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path`, replacing what it held. On failure returns false
// and sets `error` to "NAME : écriture impossible : REASON", REASON being
// the system's; a regular file left partly written is removed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

// Writing a whole output file safely.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path`, replacing what it held. On failure returns false
// and sets `error` to the file's name and the system's reason; a regular file
// left partly written is removed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

#include "outfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr const char kCannotWrite[] =
    " : \xC3\xA9"
    "criture impossible : ";

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = path + kCannotWrite + std::strerror(errno);
    return false;
  }
  // Only a regular file is ours to remove: never a device such as /dev/full.
  struct stat info;
  const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  int reason = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    reason = errno;
  }
  if (std::fclose(file) != 0 && reason == 0) reason = errno;
  if (reason == 0) return true;
  if (regular) std::remove(path.c_str());
  *error = path + kCannotWrite + std::strerror(reason);
  return false;
}

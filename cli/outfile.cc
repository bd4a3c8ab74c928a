#include "cli/outfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "cli/message.h"
#include "cli/platform.h"

namespace quavix {

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::FILE* file = OpenOutputFile(path.c_str());
  if (!file) {
    Message(errno, _("%s: write error"), path.c_str());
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
  if (regular) RemoveFile(path.c_str());
  Message(reason, _("%s: write error"), path.c_str());
  return false;
}

}  // namespace quavix

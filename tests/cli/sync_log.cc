// Loaded into quavix-convert with LD_PRELOAD: writes each fsync() (with the
// path of its descriptor) and each rename() the program makes, in order, to
// the file that QUAVIX_SYNC_LOG names, one line each, then makes the call.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

void Log(const std::string& line) {
  const char* path = getenv("QUAVIX_SYNC_LOG");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) {
    // Nothing to do: the test finds the line missing.
  }
  close(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
  char path[PATH_MAX] = "";
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), path, sizeof path - 1);
  if (size > 0) path[size] = '\0';
  Log(std::string("fsync ") + path);
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  Log(std::string("rename ") + from + " " + to);
  using Rename = int (*)(const char*, const char*);
  static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

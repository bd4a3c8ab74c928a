// Loaded into quavix-convert with LD_PRELOAD: once the program has read
// QUAVIX_CUT_AFTER bytes of the file QUAVIX_CUT names, the file is cut to
// QUAVIX_CUT_TO bytes, as another program truncating it meanwhile would.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  static std::uint64_t read_so_far = 0;
  static bool cut = false;
  const ssize_t n = real(fd, buffer, size);
  const char* const path = getenv("QUAVIX_CUT");
  struct stat file, at;
  if (cut || n <= 0 || path == nullptr || fstat(fd, &file) != 0 || stat(path, &at) != 0 ||
      file.st_dev != at.st_dev || file.st_ino != at.st_ino)
    return n;
  read_so_far += static_cast<std::uint64_t>(n);
  if (read_so_far >= std::strtoull(getenv("QUAVIX_CUT_AFTER"), nullptr, 10)) {
    cut = true;
    if (truncate(path, static_cast<off_t>(std::strtoull(getenv("QUAVIX_CUT_TO"), nullptr, 10))) !=
        0)
      _exit(99);
  }
  return n;
}

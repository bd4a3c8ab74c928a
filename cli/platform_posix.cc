// quavix-convert's system interface on Linux and other POSIX systems: file
// names are bytes, the standard streams are already binary.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <csignal>

#include "cli/platform.h"

namespace quavix {

const char kDirectorySeparators[] = "/";

std::vector<std::string> StartProgram(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

int OpenInputFile(const char* path) {
  return open(path, O_RDONLY | O_CLOEXEC);
}

std::FILE* OpenOutputFile(const char* path) {
  return std::fopen(path, "wb");
}

int RemoveFile(const char* path) {
  return std::remove(path);
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) {
  return write(fd, data, size);
}

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

int ProcessorCount() {
  cpu_set_t cpus;
  return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quavix

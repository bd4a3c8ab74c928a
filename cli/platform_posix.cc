// quavix-convert's system interface on Linux and other POSIX systems: file
// names are bytes, the standard streams are already binary.
#include <fcntl.h>
#include <langinfo.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>

#include "cli/platform.h"

namespace quavix {

const char kDirectorySeparators[] = "/";

std::vector<std::string> StartProgram(int argc, char** argv) {
  // A standard stream that the shell closed (">&-") is held by /dev/null,
  // opened the other way, until the program ends: no file the program opens
  // takes its number, so that none is mistaken for standard output or gets
  // its messages, and reading or writing it still fails with EBADF, as it
  // would closed.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
  return std::vector<std::string>(argv, argv + argc);
}

int OpenInputFile(const char* path) {
  return open(path, O_RDONLY | O_CLOEXEC);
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

std::optional<FileId> RegularFileOn(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<std::uint64_t> RegularFileSize(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileId> RegularFileAt(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IsStandardOutputDevice(const char* path) {
  struct stat at, out;
  return stat(path, &at) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
         (S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode) || isatty(STDOUT_FILENO) == 1) &&
         at.st_dev == out.st_dev && at.st_ino == out.st_ino;
}

PathKind KindOf(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return PathKind::kNothing;
  return S_ISREG(info.st_mode) ? PathKind::kRegularFile : PathKind::kOther;
}

bool MayWrite(const char* path) {
  return access(path, W_OK) == 0;
}

std::string FollowLinks(const char* path) {
  char* real = realpath(path, nullptr);
  if (real == nullptr) return path;
  std::string followed = real;
  free(real);
  return followed;
}

std::string DanglingLinkTarget(const char* path) {
  std::string at = path;
  // As many links as the system follows in one path.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info;
    if (lstat(at.c_str(), &info) != 0) return hops > 0 && errno == ENOENT ? at : std::string();
    if (!S_ISLNK(info.st_mode)) return {};
    std::string link(PATH_MAX, '\0');
    const ssize_t size = readlink(at.c_str(), link.data(), link.size());
    if (size <= 0) return {};
    link.resize(static_cast<std::size_t>(size));
    // A relative link is relative to the link's directory.
    const std::size_t slash = at.rfind('/');
    at = link[0] == '/' || slash == std::string::npos ? link : at.substr(0, slash + 1) + link;
  }
  return {};
}

int OpenForWriting(const char* path) {
  return open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
}

namespace {

// The temporary file being written, for the signal handler to remove.
char temporary_path[PATH_MAX];
volatile std::sig_atomic_t temporary_set = 0;

// The signals whose default action ends the program, but for SIGKILL and
// the real-time ones: those another process or the terminal sends, then
// those of the program's own faults.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGABRT, SIGUSR1,   SIGUSR2, SIGPIPE,
    SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  const int saved_errno = errno;
  if (temporary_set) unlink(temporary_path);
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered as the handler returns
  errno = saved_errno;
}

// The files mapped at the moment, for the fault handler: where each begins
// (null for a free slot) and its length in whole pages.
struct MapSlot {
  std::atomic<bool> taken{false};
  std::atomic<char*> begin{nullptr};
  std::atomic<std::size_t> length{0};
  std::atomic<bool> truncated{false};
};
constexpr int kMapSlots = 16;
MapSlot map_slots[kMapSlots];
std::size_t page_size = 4096;
// SIGBUS was ignored when the program started: sent by another process, it
// still is.
volatile std::sig_atomic_t bus_ignored = 0;

// A read past the end of a mapped file that has shrunk: zeros are mapped
// where its pages were, from the one read to the end, and the file is marked
// truncated; the read then goes on. Any other SIGBUS ends the program as the
// other signals do.
extern "C" void OnBusError(int signal_number, siginfo_t* info, void* /*context*/) {
  if (info != nullptr && info->si_code > 0) {  // a fault, not a signal sent
    char* const at = static_cast<char*>(info->si_addr);
    for (MapSlot& slot : map_slots) {
      char* const begin = slot.begin.load(std::memory_order_acquire);
      const std::size_t length = slot.length.load(std::memory_order_relaxed);
      if (begin == nullptr || at < begin || at >= begin + length) continue;
      const int saved_errno = errno;
      char* const page = begin + (at - begin) / page_size * page_size;
      const bool mapped = mmap(page, begin + length - page, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
      errno = saved_errno;
      if (!mapped) break;
      slot.truncated.store(true, std::memory_order_relaxed);
      return;
    }
  } else if (bus_ignored) {
    return;
  }
  RemoveTemporaryAndDie(signal_number);
}

// Sets the handler of `signal_number`.
void Handle(int signal_number) {
  struct sigaction action = {};
  if (signal_number == SIGBUS) {
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
  } else {
    action.sa_handler = RemoveTemporaryAndDie;
  }
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// Has `signal_number` remove the temporary file before it ends the program,
// unless the program was started with it ignored.
void Catch(int signal_number) {
  struct sigaction previous;
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
  Handle(signal_number);
}

// Catches every signal that ends the program by default.
void CatchFatalSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (int signal_number : kEndingSignals) Catch(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    Catch(signal_number);
  for (int signal_number : kFaultSignals) Catch(signal_number);
}

// Holds the signals back while the temporary file comes and goes, so that
// the handler always knows of it: also the faults' signals, which another
// process may send as well (kill -TRAP); nothing in that short stretch
// faults.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kEndingSignals) sigaddset(&held, signal_number);
    for (int signal_number : kFaultSignals) sigaddset(&held, signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
      sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

}  // namespace

MappedFile::~MappedFile() {
  MapSlot& slot = map_slots[slot_];
  char* const begin = slot.begin.exchange(nullptr, std::memory_order_acq_rel);
  munmap(begin, slot.length.load(std::memory_order_relaxed));
  slot.taken.store(false, std::memory_order_release);
  // Where reading the bytes would have left the file.
  lseek(fd_, static_cast<off_t>(offset_ + size_), SEEK_SET);
  close(fd_);
}

bool MappedFile::truncated() const {
  // Bytes gone from the last page read as zeros without a fault: the
  // file's size tells of them.
  struct stat info;
  return map_slots[slot_].truncated.load(std::memory_order_relaxed) ||
         (fstat(fd_, &info) == 0 && static_cast<std::uint64_t>(info.st_size) < offset_ + size_);
}

void MappedFile::Read(std::size_t at, char* out, std::size_t size) const {
  while (size > 0) {
    const ssize_t n = pread(fd_, out, size, static_cast<off_t>(offset_ + at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The file has shrunk, or cannot be read where it was mapped.
      std::memset(out, 0, size);
      map_slots[slot_].truncated.store(true, std::memory_order_relaxed);
      return;
    }
    out += n, at += static_cast<std::size_t>(n), size -= static_cast<std::size_t>(n);
  }
}

void MappedFile::Release(std::size_t end) {
  // In whole large pages, which a file's pages may be mapped with: letting
  // go of part of one would split it.
  constexpr std::uintptr_t kStep = 2 * 1024 * 1024;
  const auto begin = reinterpret_cast<std::uintptr_t>(map_slots[slot_].begin.load());
  const std::uintptr_t from = begin + released_;
  const std::uintptr_t to =
      (reinterpret_cast<std::uintptr_t>(data_) + std::min(end, size_)) / kStep * kStep;
  if (to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  released_ = to - begin;
}

std::unique_ptr<MappedFile> MapFile(int fd, std::size_t least) {
  // From where the file is read, as reading would.
  struct stat info;
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  if (offset < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= offset ||
      static_cast<std::uint64_t>(info.st_size - offset) < least ||
      static_cast<std::uint64_t>(info.st_size) > SIZE_MAX / 2)
    return nullptr;
  // The handler of the faults that a truncated file gives, once.
  static const bool handled = [] {
    const long size = sysconf(_SC_PAGESIZE);
    if (size > 0) page_size = static_cast<std::size_t>(size);
    struct sigaction previous;
    if (sigaction(SIGBUS, nullptr, &previous) == 0 && !(previous.sa_flags & SA_SIGINFO) &&
        previous.sa_handler == SIG_IGN)
      bus_ignored = 1;
    Handle(SIGBUS);
    return true;
  }();
  (void)handled;
  int slot = 0;
  while (slot < kMapSlots && map_slots[slot].taken.exchange(true, std::memory_order_acquire))
    ++slot;
  if (slot == kMapSlots) return nullptr;
  // Whole pages, from the one the offset is in.
  const std::size_t skipped = static_cast<std::size_t>(offset) % page_size;
  const off_t first_page = offset - static_cast<off_t>(skipped);
  const std::size_t size = static_cast<std::size_t>(info.st_size - offset);
  const std::size_t length = (skipped + size + page_size - 1) / page_size * page_size;
  void* const begin = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, first_page);
  const int own_fd = begin != MAP_FAILED ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  if (own_fd < 0) {
    if (begin != MAP_FAILED) munmap(begin, length);
    map_slots[slot].taken.store(false, std::memory_order_release);
    return nullptr;
  }
  MapSlot& taken = map_slots[slot];
  taken.truncated.store(false, std::memory_order_relaxed);
  taken.length.store(length, std::memory_order_relaxed);
  taken.begin.store(static_cast<char*>(begin), std::memory_order_release);
  return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(begin) + skipped, size,
                                                    static_cast<std::uint64_t>(offset), own_fd,
                                                    slot));
}

int CreateTemporary(std::string& path, const char* like) {
  if (path.size() >= sizeof temporary_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  CatchFatalSignals();
  int fd;
  {
    const SignalsHeld held;
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    std::memcpy(temporary_path, path.c_str(), path.size() + 1);
    temporary_set = 1;
  }
  struct stat info;
  if (like != nullptr && stat(like, &info) == 0) {
    fchmod(fd, info.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  return fd;
}

int ReplaceWithTemporary(int fd, const std::string& path, const std::string& target) {
  // On the disk before it takes the target's name, so that after a crash
  // the name gives the old file or the new one whole.
  int error = fsync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  const SignalsHeld held;
  if (error == 0 && rename(path.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(path.c_str());
  temporary_set = 0;
  if (error == 0) {
    // And the new name on the disk too. The file is in place whatever
    // comes of it.
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
      fsync(dir_fd);
      close(dir_fd);
    }
  }
  errno = error;
  return error == 0 ? 0 : -1;
}

void RemoveTemporary(int fd, const std::string& path) {
  if (fd >= 0) close(fd);
  const SignalsHeld held;
  unlink(path.c_str());
  temporary_set = 0;
}

void StartWithoutSignals(const std::function<void()>& start) {
  const SignalsHeld held;
  start();
}

bool InputTextIsUtf8() {
  // The C locale's ASCII says nothing of 8-bit text: UTF-8 then too.
  const char* codeset = nl_langinfo(CODESET);
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

}  // namespace quavix

// What quavix-convert does differently on each system: its command line, the
// standard streams, file names and the console. platform_posix.cc and
// platform_windows.cc hold the two versions; everything else is the same
// code everywhere. Paths are UTF-8 on Windows, whatever the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printf dialect of the C library's formatting functions, for format
// checks: MinGW-w64's C++ programs use its C99 printf, not the system's.
#if defined(__MINGW32__)
#define QUAVIX_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#else
#define QUAVIX_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#endif

namespace quavix {

// The characters that end a directory name in a path: '/', and on Windows
// also '\' and the ':' of a drive.
extern const char kDirectorySeparators[];

// Sets the standard streams up (binary mode on Windows, so that the bytes
// read and written are the same as on Linux; elsewhere a closed one kept
// closed to the program, yet its number held, so that no file opened takes
// it) and returns the program's
// arguments, its name first. On Windows they are read from the wide command
// line, as UTF-8, and each argument with an unquoted '*' or '?' is replaced by
// the names of the files it matches, sorted, as a Unix shell would (cmd.exe
// leaves that to the program); it stays as it is when none matches.
std::vector<std::string> StartProgram(int argc, char** argv);

// Opens the file `path` for reading: a descriptor that child processes do
// not inherit, or -1 with errno set (EISDIR for a directory on Windows too).
int OpenInputFile(const char* path);

// Writes at most `size` bytes from `data` to the descriptor `fd`, as write()
// does: how many, or -1 with errno set, which is EPIPE on every system when
// the reading end of a pipe is closed.
std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size);

// Writes `text`, UTF-8, on `stream` (standard output or standard error): a
// console on Windows gets it as UTF-16, so that it shows whatever the
// console's code page; a file or a pipe gets the bytes, as on Linux.
void WriteText(std::FILE* stream, std::string_view text);

// Whether the descriptor `fd` is a terminal (on Windows a console, not any
// character device such as NUL).
bool IsTerminal(int fd);

// How many processors the program may run on; 0 when unknown.
int ProcessorCount();

// Lets a write that goes past the file size limit fail, instead of ending the
// program (SIGXFSZ); nothing to do where there is no such signal.
void IgnoreFileSizeSignal();

// What tells one file from another: its device (volume) and its inode (file
// index).
struct FileId {
  std::uint64_t device;
  std::uint64_t inode;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the regular file open on `fd`, or of the one at `path`
// (links followed); none for anything else: a device, a pipe, a directory,
// nothing.
std::optional<FileId> RegularFileOn(int fd);
std::optional<FileId> RegularFileAt(const char* path);

// The size in bytes of the regular file open on `fd`; none for anything
// else.
std::optional<std::uint64_t> RegularFileSize(int fd);

// A regular file's bytes mapped into memory, from where its offset was,
// read where they are for as long as this lives; then the offset is after
// them, as reading them would leave it. Should the file shrink meanwhile, the
// bytes that are gone read as zeros and truncated() tells, instead of the
// program ending on a fault.
class MappedFile {
 public:
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // The file has shrunk since it was mapped: some bytes may have read as
  // zeros. True from the moment such a byte is read, on any thread.
  bool truncated() const;
  // Copies the `size` bytes from `at` (counted from data()) into `out`,
  // read from the file rather than the memory mapped, so that they take
  // none: for bytes read once. Bytes the file has lost read as zeros, and
  // truncated() tells. Called by any thread.
  void Read(std::size_t at, char* out, std::size_t size) const;
  // Lets go of the memory of the bytes before `end`, in whole steps of
  // 2 MiB (the large pages a file may be mapped with), so that what is
  // mapped stays small: reading them again reads them from the file again.
  // Called by one thread at a time.
  void Release(std::size_t end);

 private:
  friend std::unique_ptr<MappedFile> MapFile(int fd, std::size_t least);
  MappedFile(const char* data, std::size_t size, std::uint64_t offset, int fd, int slot)
      : data_(data), size_(size), offset_(offset), fd_(fd), slot_(slot) {}

  const char* data_;
  std::size_t size_;
  std::uint64_t offset_;      // where data_ is in the file
  int fd_;                    // the file, to see its size
  int slot_;                  // where the fault handler finds it
  std::size_t released_ = 0;  // bytes let go of, from the first page mapped
};

// Maps the regular file open on `fd` when it holds at least `least` bytes
// from its offset on and the system can map it; null otherwise (a pipe, a
// device, a smaller file, a system without the means), and the file is to be
// read instead.
std::unique_ptr<MappedFile> MapFile(int fd, std::size_t least);

// Whether `path` is the very pipe, socket or terminal that standard output
// is, as /dev/stdout is then.
bool IsStandardOutputDevice(const char* path);

// What is at `path`, links followed.
enum class PathKind { kNothing, kRegularFile, kOther };
PathKind KindOf(const char* path);

// Whether the user may write the existing file `path`, as opening it for
// writing would tell (false with errno set); where the system only tells on
// the attempt itself, true.
bool MayWrite(const char* path);

// The absolute name of the existing `path`, its ".", ".." and symbolic
// links resolved (on Windows, which has none for us, its full path); `path`
// itself when that cannot be done.
std::string FollowLinks(const char* path);

// Where the symbolic link `path` leads, through every link, when nothing is
// there (a dangling link): the file to create, as the shell's ">" and cp
// create it. Empty when `path` is no such link, and always where the program
// knows no links (Windows).
std::string DanglingLinkTarget(const char* path);

// Opens the existing `path` (a device, a FIFO) for writing: a descriptor, or
// -1 with errno set.
int OpenForWriting(const char* path);

// Creates a new file for writing whose name is `path` with its last six
// characters, "XXXXXX", made unique; returns its descriptor, or -1 with
// errno set. Until ReplaceWithTemporary() or RemoveTemporary(), every signal
// that ends the program by default (SIGINT and SIGTERM on Windows) removes
// it before ending the program as it would; one such file at a time. The file gets the
// permissions of `like` (an existing file) when it is not null, those of a
// new file otherwise.
int CreateTemporary(std::string& path, const char* like);
// Syncs the temporary file open on `fd` to the disk, closes it and renames
// it `path` over `target`, then syncs the directory: 0, or -1 with errno set
// and the temporary file removed.
int ReplaceWithTemporary(int fd, const std::string& path, const std::string& target);
// Closes `fd` (when it is not -1) and removes the temporary file `path`.
void RemoveTemporary(int fd, const std::string& path);

// Runs `start` with the signals that end the program held back in the
// calling thread: the threads it starts keep them held back, so that those
// signals go to the threads that know of the temporary file, even while
// that file comes and goes. Where signals are not sent to threads, it only
// runs `start`.
void StartWithoutSignals(const std::function<void()>& start);

// The character set of the inputs' text: true for UTF-8, false for the
// multibyte character set of the C library's locale (mbrtowc).
bool InputTextIsUtf8();

}  // namespace quavix

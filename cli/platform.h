// What quavix-convert does differently on each system: its command line, the
// standard streams, file names and the console. platform_posix.cc and
// platform_windows.cc hold the two versions; everything else is the same
// code everywhere. Paths are UTF-8 on Windows, whatever the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdio>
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
// read and written are the same as on Linux) and returns the program's
// arguments, its name first. On Windows they are read from the wide command
// line, as UTF-8, and each argument with an unquoted '*' or '?' is replaced by
// the names of the files it matches, sorted, as a Unix shell would (cmd.exe
// leaves that to the program); it stays as it is when none matches.
std::vector<std::string> StartProgram(int argc, char** argv);

// Opens the file `path` for reading: a descriptor that child processes do
// not inherit, or -1 with errno set (EISDIR for a directory on Windows too).
int OpenInputFile(const char* path);

// Opens `path` for writing in binary mode, emptied or created, as
// std::fopen(path, "wb") does; null with errno set (EISDIR for a directory).
std::FILE* OpenOutputFile(const char* path);

// Removes the file `path`: 0, or -1 with errno set.
int RemoveFile(const char* path);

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

}  // namespace quavix

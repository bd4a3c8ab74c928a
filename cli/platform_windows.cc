// quavix-convert's system interface on Windows. The program works in UTF-8:
// its arguments are read from the wide command line, and every file name is
// turned back into UTF-16 for the wide file functions, so that names in any
// script work whatever the ANSI code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "cli/platform.h"

namespace quavix {

namespace {

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// One argument of the command line, and whether it holds a '*' or a '?'
// outside quotes.
struct Argument {
  std::wstring text;
  bool wildcard = false;
};

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// Splits the command line as the C runtime does: the program's name up to
// the first blank or between quotes; then blank-separated arguments where
// quotes group, "" inside quotes is one quote, and backslashes are literal
// except before a quote (2n backslashes and a quote: n backslashes, the quote
// groups; 2n + 1: n backslashes and a literal quote).
std::vector<Argument> SplitCommandLine(const wchar_t* line) {
  std::vector<Argument> arguments(1);
  const wchar_t* p = line;
  if (*p == L'"') {
    for (++p; *p != L'\0' && *p != L'"'; ++p) arguments[0].text += *p;
    if (*p == L'"') ++p;
  } else {
    for (; *p != L'\0' && !IsBlank(*p); ++p) arguments[0].text += *p;
  }
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == L'\0') break;
    Argument argument;
    bool quoted = false;
    while (*p != L'\0' && (quoted || !IsBlank(*p))) {
      std::size_t backslashes = 0;
      while (*p == L'\\') ++backslashes, ++p;
      if (*p == L'"') {
        argument.text.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          argument.text += L'"';
        } else if (quoted && p[1] == L'"') {
          argument.text += L'"';
          ++p;
        } else {
          quoted = !quoted;
        }
        ++p;
        continue;
      }
      argument.text.append(backslashes, L'\\');
      if (*p == L'\0' || (!quoted && IsBlank(*p))) break;
      if (!quoted && (*p == L'*' || *p == L'?')) argument.wildcard = true;
      argument.text += *p++;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

// The files that `pattern` matches, its directory part kept as written,
// sorted without regard to case; none when nothing matches.
std::vector<std::wstring> Expand(const std::wstring& pattern) {
  const std::size_t cut = pattern.find_last_of(L"\\/:");
  const std::wstring directory = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(directory + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    const int order = _wcsicmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

const char kDirectorySeparators[] = "/\\:";

std::vector<std::string> StartProgram(int, char**) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);

  std::vector<std::string> arguments;
  for (const Argument& argument : SplitCommandLine(GetCommandLineW())) {
    const std::vector<std::wstring> names =
        argument.wildcard ? Expand(argument.text) : std::vector<std::wstring>();
    if (names.empty()) {
      arguments.push_back(Utf8(argument.text));
    } else {
      for (const std::wstring& name : names) arguments.push_back(Utf8(name));
    }
  }
  return arguments;
}

int OpenInputFile(const char* path) {
  const std::wstring wide = Wide(path);
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd >= 0) return fd;
  if (errno == EACCES && IsDirectory(wide)) errno = EISDIR;
  // A name that no file can have, such as a pattern that matched nothing.
  if (_doserrno == ERROR_INVALID_NAME) errno = ENOENT;
  return fd;
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) {
  const int written = _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  if (written < 0) {
    // The C runtime calls these EINVAL.
    const unsigned long error = _doserrno;
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED)
      errno = EPIPE;
  }
  return written;
}

void WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (!text.empty() && GetConsoleMode(handle, &mode)) {
    std::fflush(stream);
    const std::wstring wide = Wide(text);
    DWORD written = 0;
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
      return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

int ProcessorCount() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  int count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

void IgnoreFileSizeSignal() {}

// Inputs are read here, never mapped.
MappedFile::~MappedFile() = default;

bool MappedFile::truncated() const {
  return false;
}

void MappedFile::Read(std::size_t at, char* out, std::size_t size) const {
  std::memcpy(out, data_ + at, size);
}

void MappedFile::Release(std::size_t /*end*/) {}

std::unique_ptr<MappedFile> MapFile(int /*fd*/, std::size_t /*least*/) {
  return nullptr;
}

namespace {

// The identity of the disk file behind `handle`.
std::optional<FileId> DiskFileId(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Opens `path` to ask what it is, whatever its sharing.
HANDLE OpenToQuery(const char* path) {
  return CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The temporary file being written, for the signal handler to remove.
std::wstring temporary_path;
volatile std::sig_atomic_t temporary_set = 0;

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (temporary_set) DeleteFileW(temporary_path.c_str());
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

std::optional<FileId> RegularFileOn(int fd) {
  return DiskFileId(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

std::optional<std::uint64_t> RegularFileSize(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  LARGE_INTEGER size;
  if (!DiskFileId(handle) || !GetFileSizeEx(handle, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<FileId> RegularFileAt(const char* path) {
  const HANDLE handle = OpenToQuery(path);
  const std::optional<FileId> id = DiskFileId(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return id;
}

bool IsStandardOutputDevice(const char* /*path*/) {
  // No name leads to the standard output's handle.
  return false;
}

PathKind KindOf(const char* path) {
  const HANDLE handle = OpenToQuery(path);
  if (handle == INVALID_HANDLE_VALUE) return PathKind::kNothing;
  const bool regular = DiskFileId(handle).has_value();
  CloseHandle(handle);
  return regular ? PathKind::kRegularFile : PathKind::kOther;
}

bool MayWrite(const char* /*path*/) {
  return true;
}

std::string FollowLinks(const char* path) {
  wchar_t* full = _wfullpath(nullptr, Wide(path).c_str(), 0);
  if (full == nullptr) return path;
  std::string name = Utf8(full);
  std::free(full);
  return name;
}

int OpenForWriting(const char* path) {
  return _wopen(Wide(path).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
}

std::string DanglingLinkTarget(const char* /*path*/) {
  return {};
}

int CreateTemporary(std::string& path, const char* /*like*/) {
  static bool caught = false;
  if (!caught) {
    caught = true;
    std::signal(SIGINT, RemoveTemporaryAndDie);
    std::signal(SIGTERM, RemoveTemporaryAndDie);
  }
  const std::size_t at = path.size() - 6;
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const unsigned value =
        (GetTickCount() * 7919u + GetCurrentProcessId() * 31u + attempt) % 1000000u;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", value);
    path.replace(at, 6, digits);
    const std::wstring wide = Wide(path);
    const int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      temporary_path = wide;
      temporary_set = 1;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

int ReplaceWithTemporary(int fd, const std::string& path, const std::string& target) {
  // On the disk before it takes the target's name.
  int error = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0 : EIO;
  if (_close(fd) != 0 && error == 0) error = errno;
  const std::wstring wide = Wide(path);
  if (error == 0 && !MoveFileExW(wide.c_str(), Wide(target).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = EACCES;
  if (error != 0) DeleteFileW(wide.c_str());
  temporary_set = 0;
  errno = error;
  return error == 0 ? 0 : -1;
}

void RemoveTemporary(int fd, const std::string& path) {
  if (fd >= 0) _close(fd);
  DeleteFileW(Wide(path).c_str());
  temporary_set = 0;
}

bool InputTextIsUtf8() {
  return true;
}

void StartWithoutSignals(const std::function<void()>& start) {
  // A console's Ctrl+C comes on a thread of its own.
  start();
}

}  // namespace quavix

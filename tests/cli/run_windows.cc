// Running the program under test on Windows, and under Wine.
#include <windows.h>

#include "tests/cli/run.h"

namespace quavix {

namespace fs = std::filesystem;

const bool kCanLimitFileSize = false;
const bool kLocaleChoosesCharset = false;
const char kDirectoryFailure[] = "cannot open";

namespace {

std::wstring Wide(const std::string& text) {
  // Takes the text as UTF-8, so arguments do not depend on the system's code page.
  return fs::u8path(text).wstring();
}

// `arg` quoted so that the C runtime's command-line splitting gives it back
// unchanged, wildcards included.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote: there each is doubled and one more escapes
    // the quote, so a\"b becomes a\\\"b inside the quotes. In front of any other character they
    // stay as counted.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The environment block: the test's own less the variables of the locale,
// and LC_ALL=`locale`. Names are compared without regard to case, as Windows
// does.
std::wstring EnvironmentBlock(const std::string& locale) {
  std::wstring block;
  wchar_t* const strings = GetEnvironmentStringsW();
  // The strings lie one after another, each with its own null, and an empty one ends the block.
  for (const wchar_t* e = strings; *e != L'\0'; e += wcslen(e) + 1) {
    const std::wstring variable = e;
    // The search starts at 1 because Windows keeps entries such as =C:=C:\work, whose name itself
    // begins with an equals sign.
    const std::wstring name = variable.substr(0, variable.find(L'=', 1));
    const bool of_locale = _wcsnicmp(name.c_str(), L"LC_", 3) == 0 ||
                           _wcsicmp(name.c_str(), L"LANG") == 0 ||
                           _wcsicmp(name.c_str(), L"LANGUAGE") == 0;
    if (!of_locale) block += variable + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  if (!locale.empty()) block += L"LC_ALL=" + Wide(locale) + L'\0';
  // The extra null is the empty string that ends the block.
  return block + L'\0';
}

HANDLE OpenInherited(const fs::path& path, DWORD access, DWORD creation) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// Output goes to files rather than to pipes read by the test, so the program cannot stall on a
// full pipe while this function waits for it to end.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const fs::path& dir, const std::string& input, const RunOptions& options) {
  Result result;
  EXPECT_EQ(options.file_size_limit, 0u) << "no file size limit on Windows";
  const fs::path in_path = dir / ".stdin", out_path = dir / ".stdout", err_path = dir / ".stderr";
  WriteFile(in_path, input);

  // Wine shows the Unix file system as drive Z:.
  const std::string path = program[0] == '/' ? "Z:" + program : program;
  // The program's path is the first word of the command line, since CreateProcessW gets no
  // separate application name. Quoting keeps a path with spaces in one piece, even for verbatim
  // arguments.
  std::wstring command = Quoted(Wide(path));
  for (const std::string& arg : args)
    command += L" " + (options.verbatim ? Wide(arg) : Quoted(Wide(arg)));
  std::wstring environment = EnvironmentBlock(options.locale);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited(in_path, GENERIC_READ, OPEN_EXISTING);
  startup.hStdError = OpenInherited(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  if (options.console) {
    CloseHandle(startup.hStdError);
    // Reading access is asked for as well, because console queries such as
    // GetConsoleScreenBufferInfo need it on an output handle.
    startup.hStdError = OpenInherited("CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    startup.hStdOutput = OpenInherited("CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  } else {
    switch (options.sink) {
      case Sink::kCapture:
        startup.hStdOutput = OpenInherited(out_path, GENERIC_WRITE, CREATE_ALWAYS);
        break;
      case Sink::kFullDevice:
        startup.hStdOutput = OpenInherited(FullDevice(), GENERIC_WRITE, OPEN_EXISTING);
        break;
      case Sink::kClosedPipe: {
        // A pipe nobody reads any more.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE read_end = nullptr;
        EXPECT_TRUE(CreatePipe(&read_end, &startup.hStdOutput, &inherit, 0));
        // Both ends are inheritable, so the reading end has to be closed before the process
        // starts; a copy in the child would keep the pipe open.
        CloseHandle(read_end);
        break;
      }
    }
  }
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, hence the modifiable buffer. Inheritance must
  // be TRUE for the standard handles to reach the child, and the flag says that the environment
  // block is UTF-16.
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     environment.data(), dir.wstring().c_str(), &startup, &process);
  // Fetched at once, as the CloseHandle calls below may change it.
  const DWORD error = GetLastError();
  // The child has its own copies, so the test's handles are closed whether or not it started.
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  EXPECT_TRUE(started) << "CreateProcessW: error " << error;
  if (!started) return result;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  // A crash code comes out negative: 0xC0000005 becomes -1073741819.
  if (GetExitCodeProcess(process.hProcess, &code)) result.exit_code = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // What went to the console is not read back here, so out and err stay empty.
  if (options.console) return result;
  if (options.sink == Sink::kCapture) result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

std::string SystemReason(const char*, int) {
  ADD_FAILURE() << "the C runtime has its reasons in English only";
  return "";
}

std::string FullDevice() {
  const char* const device = "Z:\\dev\\full";
  // Opening with OPEN_EXISTING tests for the device without creating anything. The handle is
  // closed again, and RunProgram opens the returned path itself.
  const HANDLE handle = CreateFileA(device, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "";
  CloseHandle(handle);
  return device;
}

DeniedFile::DeniedFile(const fs::path& path) {
  // Share mode 0 makes other attempts to open the file fail while this handle is open. OPEN_ALWAYS
  // creates the file if it is missing. The call itself fails if the file is already open
  // elsewhere, and then restore_ stays empty.
  const HANDLE handle = CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) restore_ = [handle] { CloseHandle(handle); };
}

}  // namespace quavix

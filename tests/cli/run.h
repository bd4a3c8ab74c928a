// What the tests that run the built quavix-convert share: running it, small
// file helpers, and a scratch directory for each test. Starting a process is
// the one thing that differs between systems: run_posix.cc and
// run_windows.cc.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quavix {

// What a run of the program did.
struct Result {
  int exit_code = -1;  // -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Where the standard output of a run goes.
enum class Sink {
  kCapture,     // a file, read back into Result::out
  kFullDevice,  // FullDevice(), where every write fails for want of space
  kClosedPipe,  // a pipe whose reading end is already closed
};

// The locales the tests run the program in: "C" for its English messages,
// and locales of the tests' own (found through LOCPATH on Linux; on Windows
// only their language counts).
inline constexpr const char kFrenchUtf8[] = "fr_FR.UTF-8";
inline constexpr const char kFrenchLatin1[] = "fr_FR.ISO-8859-1";
inline constexpr const char kGermanUtf8[] = "de_DE.UTF-8";

// Whether the locale chooses the character set of the messages, as on
// Linux; on Windows they are UTF-8 (UTF-16 in a console) whatever it is.
extern const bool kLocaleChoosesCharset;

// How the program reports a directory given as an input: "read error" on
// Linux, where a directory opens and its reading fails, "cannot open" on
// Windows, where it does not open.
extern const char kDirectoryFailure[];

// How to run the program, besides its arguments.
struct RunOptions {
  // LC_ALL, alone choosing the language of the messages (and their
  // character set where kLocaleChoosesCharset); empty for no variable of
  // the locale at all.
  std::string locale = "C";
  Sink sink = Sink::kCapture;
  // The largest file the program may write, in bytes; 0 for no limit. Only
  // where kCanLimitFileSize.
  std::uint64_t file_size_limit = 0;
  // Windows only: the arguments are put on the command line as they are,
  // separated by spaces, as a user types them; otherwise each is quoted so
  // that the program gets it unchanged.
  bool verbatim = false;
  // Windows only: standard output and standard error are the test's
  // console (AllocConsole) instead of `sink` and a file.
  bool console = false;
  // POSIX: when the test runs as root, the program runs as the user nobody
  // (no groups of its own), to whom file permissions apply as to any user;
  // the test's directory is opened to it for reading. As any other user it
  // runs as that user.
  bool unprivileged = false;
};

// Whether RunOptions::file_size_limit can be set on this system.
extern const bool kCanLimitFileSize;

// Runs `program` with `args` inside the directory `dir`, with `input` on its
// standard input (written to dir/.stdin), its standard error captured, and
// the test's environment less the variables of the locale, but for LC_ALL
// from `options` (and LOCPATH for the tests' own locales). The program inherits SIGPIPE
// ignored where there is such a signal, so that a write to a closed pipe
// fails with EPIPE as on systems without it.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir, const std::string& input,
                  const RunOptions& options = {});

// The system's text for the errno value `error` in `locale`, as the C
// library gives it; only where kLocaleChoosesCharset.
std::string SystemReason(const char* locale, int error);

// The device on which every write fails for want of space: /dev/full, also
// under Wine through its drive for the Unix root; empty where there is none.
std::string FullDevice();

// Makes a file unreadable and unwritable for the program while the object
// lives: no permissions at all on POSIX, for a program run with
// RunOptions::unprivileged (root reads and writes any file); held open
// without sharing on Windows. `denied()` is false when that failed.
class DeniedFile {
 public:
  explicit DeniedFile(const std::filesystem::path& path);
  ~DeniedFile() {
    if (restore_) restore_();
  }
  DeniedFile(const DeniedFile&) = delete;
  DeniedFile& operator=(const DeniedFile&) = delete;
  bool denied() const { return static_cast<bool>(restore_); }

 private:
  // Gives the file back; empty when it was not denied.
  std::function<void()> restore_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory for the files of one test, removed after it.
class ScratchDirTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                        ("quavix-convert-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(dir)) dir_ = dir;
    }
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  // Runs `program` inside the test's directory with `input` on standard
  // input and messages in `locale`.
  Result RunHere(const std::string& program, const std::vector<std::string>& args,
                 const std::string& input, const std::string& locale) const {
    RunOptions options;
    options.locale = locale;
    return RunProgram(program, args, dir_, input, options);
  }

  std::filesystem::path dir_;
};

}  // namespace quavix

// Running the program under test on Linux and other POSIX systems.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "tests/cli/run.h"

// Runs the program as a forked child whose standard streams are files in the test's directory, or
// the sink the test asks for. RunProgram prepares all strings, the environment and any pipe before
// fork, the child redirects itself and calls execve, and the parent waits before it reads the
// files back. DeniedFile takes a file's permissions away, which root would not notice, so it
// belongs with runs that drop to another user.
extern char** environ;

namespace quavix {

namespace fs = std::filesystem;

const bool kCanLimitFileSize = true;
const bool kLocaleChoosesCharset = true;
const char kDirectoryFailure[] = "read error";

namespace {

// The environment of a run: this process's, with `locale` alone choosing the
// language and the character set of the messages.
std::vector<std::string> Environment(const std::string& locale) {
  std::vector<std::string> env = {std::string("LOCPATH=") + QUAVIX_TEST_LOCPATH};
  if (!locale.empty()) env.push_back("LC_ALL=" + locale);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    // rfind with position 0 matches only at the start, so LC_TIME is dropped while MY_LC_X stays.
    // The inherited LOCPATH goes too, because the entry put first must be the only one.
    if (name.rfind("LC_", 0) != 0 && name != "LANG" && name != "LANGUAGE" && name != "LOCPATH")
      env.push_back(var);
  }
  return env;
}

// The pointers lead into the strings of `texts`, so that vector must outlive them and stay
// unchanged. The closing null is what execve takes as the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const fs::path& dir, const std::string& input, const RunOptions& options) {
  Result result;
  EXPECT_FALSE(options.verbatim || options.console) << "only for Windows";
  const fs::path in_path = dir / ".stdin", out_path = dir / ".stdout", err_path = dir / ".stderr";
  WriteFile(in_path, input);
  const std::string full = FullDevice();
  if (options.sink == Sink::kFullDevice && full.empty()) {
    ADD_FAILURE() << "no full device";
    return result;
  }

  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text = Environment(options.locale);
  std::vector<char*> argv = Pointers(argv_text), envp = Pointers(env_text);

  // Root gives up its rights to nobody.
  const bool drop = options.unprivileged && geteuid() == 0;
  // Used when the system has no user entry for nobody.
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (drop) {
    if (const passwd* nobody = getpwnam("nobody")) uid = nobody->pw_uid, gid = nobody->pw_gid;
    EXPECT_EQ(chmod(dir.c_str(), 0755), 0) << std::strerror(errno);
  }

  int pipe_fds[2] = {-1, -1};
  if (options.sink == Sink::kClosedPipe) {
    // A pipe nobody reads any more.
    EXPECT_EQ(pipe(pipe_fds), 0);
    // Closed before fork, so that the child holds no reading end either and its writes fail.
    close(pipe_fds[0]);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    auto redirect = [](int fd, const char* path, int flags) {
      const int opened = open(path, flags, 0600);
      // _exit skips the exit handlers and the stdio buffers copied from the test process. A failed
      // setup step thus looks like a failed execve: exit code 127.
      if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
      close(opened);
    };
    if (chdir(dir.c_str()) != 0) _exit(127);
    redirect(0, in_path.c_str(), O_RDONLY);
    if (options.sink == Sink::kCapture) redirect(1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (options.sink == Sink::kFullDevice) redirect(1, full.c_str(), O_WRONLY);
    if (options.sink == Sink::kClosedPipe && dup2(pipe_fds[1], 1) < 0) _exit(127);
    redirect(2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    // An ignored signal stays ignored across execve, whereas a handler would be reset.
    signal(SIGPIPE, SIG_IGN);
    if (options.file_size_limit != 0) {
      const rlimit limit = {options.file_size_limit, options.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // The user goes last, since without root the groups can no longer be changed. The output files
    // are already open by now, so nobody needs no right to create them.
    if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  EXPECT_GT(pid, 0) << std::strerror(errno);
  if (pid < 0) return result;
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  // A program killed by a signal keeps exit_code at -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (options.sink == Sink::kCapture) result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

std::string SystemReason(const char* locale, int error) {
  setenv("LOCPATH", QUAVIX_TEST_LOCPATH, 1);
  // Copied into a string because the next setlocale call may overwrite the buffer it returns.
  const std::string previous = setlocale(LC_ALL, nullptr);
  EXPECT_NE(setlocale(LC_ALL, locale), nullptr) << locale;
  std::string text = std::strerror(error);
  setlocale(LC_ALL, previous.c_str());
  return text;
}

std::string FullDevice() {
  return access("/dev/full", W_OK) == 0 ? "/dev/full" : "";
}

DeniedFile::DeniedFile(const fs::path& path) {
  if (chmod(path.c_str(), 0) == 0) {
    // The lambda keeps its own copy of the path. The file comes back with mode 0600, whatever it
    // had before.
    restore_ = [path] { chmod(path.c_str(), 0600); };
  }
}

}  // namespace quavix

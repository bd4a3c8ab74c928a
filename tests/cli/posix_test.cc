// What only a POSIX system lets quavix-convert meet: symbolic and hard
// links, the shell's redirections, signals, limits of the address space.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

namespace fs = std::filesystem;

// AddressSanitizer takes SIGSEGV, SIGBUS and SIGFPE over to report them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs quavix-convert through the shell inside the test's directory, in the
// C locale, with the shell's redirections `redirect` after `before`, a
// command of the shell run first.
class ShellRun : public ScratchDirTest {
 protected:
  struct Status {
    int exit_code = -1;  // -1 when the program did not exit normally
    int signal = 0;      // the signal that ended it, if one did
    std::string err;
  };

  Status Run(const std::vector<std::string>& args, const std::string& redirect,
             const std::string& before = "") {
    std::string command = "cd " + Quoted(dir_.string()) + " && ";
    if (!before.empty()) command += before + " && ";
    command += "LC_ALL=C LANGUAGE= exec " + Quoted(QUAVIX_CONVERT);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " " + redirect + " 2>.stderr";
    const int status = std::system(("sh -c " + Quoted(command)).c_str());
    Status result;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.err = ReadFile(dir_ / ".stderr");
    return result;
  }

  // The names in the test's directory, .stderr left out.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != ".stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A melody whose WAV takes long to render and is large: 99 half notes, 8
// minutes at tempo 25.
std::string LongMelody() {
  std::string melody;
  while (melody.size() + 3 <= kMelodyMaxChars) melody += "58 ";
  return melody;
}

TEST_F(ShellRun, RefusesAnOutputLinkedToAnInputOrTheOtherOutput) {
  WriteFile(dir_ / "air.txt", "1 2 3");
  fs::create_hard_link(dir_ / "air.txt", dir_ / "link.txt");
  WriteFile(dir_ / "real.wav", "old");
  fs::create_symlink("real.wav", dir_ / "sym.wav");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--midi=link.txt", "air.txt"}, "link.txt: output file is also an input"},
      {{"--wav=sym.wav", "--midi=real.wav", "air.txt"}, "sym.wav and real.wav are the same file"},
      {{"--wav=air.txt"}, "air.txt: output file is also an input"},  // standard input
  };
  for (const Case& c : cases) {
    const Status r = Run(c.args, "<air.txt >/dev/null");
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_EQ(r.err.rfind("quavix-convert: " + c.message + "\n", 0), 0u) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "air.txt"), "1 2 3");
    EXPECT_EQ(ReadFile(dir_ / "real.wav"), "old");
  }
  // Two devices are not one file to keep.
  EXPECT_EQ(Run({"--wav=/dev/null", "--midi=/dev/null"}, "<air.txt >/dev/null").exit_code, 0);
}

TEST_F(ShellRun, SkipsTheInputThatStandardOutputWritesTo) {
  WriteFile(dir_ / "g.txt", "3\n");
  struct Case {
    std::vector<std::string> args;
    std::string redirect;
    std::string message;
  };
  const Case cases[] = {
      {{"-l", "f.txt", "g.txt"}, "</dev/null >>f.txt", "f.txt: input file is output file"},
      {{"-l", "-j", "4", "g.txt", "f.txt"},
       "</dev/null >>f.txt",
       "f.txt: input file is output file"},
      {{"-l", "g.txt", "-"}, "<f.txt >>f.txt", "standard input: input file is output file"},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "f.txt", "1\n2\n");
    const Status r = Run(c.args, c.redirect);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "quavix-convert: " + c.message + "\n");
    // The other input converted, this one left alone.
    EXPECT_EQ(ReadFile(dir_ / "f.txt"), "1\n2\n4e2 \n");
  }
}

// A standard stream the shell closed fails as it is used, and no file takes
// its place: not an input mistaken for standard output, nor an output file
// written where the text would have gone.
TEST_F(ShellRun, AClosedStandardStreamFailsWhereItIsUsed) {
  WriteFile(dir_ / "t1.txt", "3\n");
  struct Case {
    std::vector<std::string> args;
    std::string redirect;
    std::string message;  // empty for none, and exit code 0
  };
  const Case cases[] = {
      {{"t1.txt"}, "</dev/null >&-", "standard output: write error: Bad file descriptor"},
      {{"-l", "-j", "4", "t1.txt", "t1.txt"},
       "</dev/null >&-",
       "standard output: write error: Bad file descriptor"},
      {{"--midi=-", "t1.txt"},
       "</dev/null >&-",
       "standard output: write error: Bad file descriptor"},
      {{"-"}, "<&- >/dev/null", "standard input: read error: Bad file descriptor"},
      // Nothing goes to standard output.
      {{"-o", "out.txt", "t1.txt"}, "</dev/null >&-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.redirect);
    const Status r = Run(c.args, c.redirect);
    EXPECT_EQ(r.exit_code, c.message.empty() ? 0 : 1);
    EXPECT_EQ(r.err, c.message.empty() ? "" : "quavix-convert: " + c.message + "\n");
    EXPECT_EQ(ReadFile(dir_ / "t1.txt"), "3\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "4e2 \n");
}

TEST_F(ShellRun, ReplacesAFileWholeKeepingItsModeAndLinks) {
  WriteFile(dir_ / "air.wav", "old");
  fs::permissions(dir_ / "air.wav", fs::perms(0640));
  fs::create_symlink("air.wav", dir_ / "link.wav");
  WriteFile(dir_ / "in.txt", "1");
  const Status r = Run({"--wav=link.wav", "in.txt"}, "</dev/null >/dev/null");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.wav"));
  EXPECT_EQ(ReadFile(dir_ / "air.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(fs::status(dir_ / "air.wav").permissions(), fs::perms(0640));
  EXPECT_EQ(Files(), (std::vector<std::string>{"air.wav", "in.txt", "link.wav"}));
}

// Runs quavix-convert with `args` in `dir` with its standard output a pipe
// read to its end: what came out of it, and the exit code. `meanwhile` is
// called once the first bytes have come out, before the others are read.
std::pair<std::string, int> RunIntoPipe(const fs::path& dir, std::vector<std::string> args,
                                        std::function<void()> meanwhile = {}) {
  std::string program = QUAVIX_CONVERT;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int ends[2];
  if (pipe(ends) != 0) return {"", -1};
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int err = open((dir / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0), dup2(ends[1], 1), dup2(err, 2);
    close(ends[0]);
    if (chdir(dir.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  std::string out;
  char buffer[65536];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, n);
    if (meanwhile) std::exchange(meanwhile, nullptr)();
  }
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Lines of melodies, `size` bytes or a few more.
std::string Melodies(std::size_t size) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> key(0, 7), length(1, 60);
  std::string text;
  while (text.size() < size) {
    for (int n = length(rng); n > 0; --n) text += std::to_string(key(rng)) + "#8 ";
    text += '\n';
  }
  return text;
}

// Standard input is read from where it stands and left at its end, as the
// shell's "{ head; quavix-convert; cat; }" needs, also when it is a file
// large enough to be read in place.
TEST_F(ShellRun, ReadsStandardInputOnFromWhereItIs) {
  const std::string text = std::string(999, '1') + "\n" + Melodies(3'000'000);
  WriteFile(dir_ / "in.txt", text);
  std::string expected;
  for (std::size_t at = 1000; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    expected += std::string(ConvertMelody(std::string_view(text).substr(at, end - at))) + "\n";
    at = end + 1;
  }
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    const std::string command =
        "cd " + Quoted(dir_.string()) + " && { dd bs=1000 count=1 of=/dev/null 2>/dev/null; " +
        Quoted(QUAVIX_CONVERT) + " --lines " + jobs + " >out.txt; cat >rest.txt; } <in.txt";
    ASSERT_EQ(std::system(("sh -c " + Quoted(command)).c_str()), 0);
    EXPECT_TRUE(ReadFile(dir_ / "out.txt") == expected) << "output differs";
    EXPECT_EQ(ReadFile(dir_ / "rest.txt"), "");
  }
}

// A file large enough to be read in place gives what the same bytes give
// through a pipe, which is read in turn: lines of every length, some longer
// than any part a thread takes, blank ones, CR LF line breaks, bytes that
// are not UTF-8, and no newline at the end; on one thread and on four.
TEST_F(ShellRun, AFileReadInPlaceAsThroughAPipe) {
  std::mt19937 rng(33);
  const std::string alphabet = "01234567#*8888 \r9x\xE9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> kind(0, 99);
  std::string text;
  while (text.size() < 6'000'000) {
    const int k = kind(rng);
    const std::size_t size = k < 2    ? 150'000 + 1000 * kind(rng)
                             : k < 10 ? 250 + kind(rng)
                             : k < 15 ? 0
                                      : kind(rng);
    for (std::size_t i = 0; i < size; ++i) text += alphabet[pick(rng)];
    text += '\n';
  }
  text += "1 2#8 0 3*";
  WriteFile(dir_ / "in.txt", text);
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    const std::string program = Quoted(QUAVIX_CONVERT) + " --lines " + jobs;
    const std::string command = "cd " + Quoted(dir_.string()) + " && LC_ALL=C.UTF-8 " + program +
                                " <in.txt >file.out 2>file.err; cat in.txt | LC_ALL=C.UTF-8 " +
                                program + " >pipe.out 2>pipe.err";
    ASSERT_EQ(std::system(("sh -c " + Quoted(command)).c_str()), 0);
    EXPECT_TRUE(ReadFile(dir_ / "file.out") == ReadFile(dir_ / "pipe.out")) << "output differs";
    EXPECT_EQ(ReadFile(dir_ / "file.err"), ReadFile(dir_ / "pipe.err"));
    EXPECT_NE(ReadFile(dir_ / "file.err").find("characters, only the first 299"),
              std::string::npos);
  }
}

// Runs quavix-convert with `args` in `dir`, standard input from `input`
// and standard output into `output` there: its exit code (-1 when it did not
// exit) and its peak resident memory in KiB.
std::pair<int, long> RunMeasured(const fs::path& dir, std::vector<std::string> args,
                                 const std::string& input, const std::string& output) {
  std::string program = QUAVIX_CONVERT;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return {-1, 0};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A line of any length takes no more memory than a short one, whether the
// file is read in place or through a pipe, on one thread or on several.
TEST_F(ShellRun, ALongLineTakesLittleMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own memory is counted";
  std::string text = "1 2 3\n" + std::string(48 << 20, 'x') + "\n1#8 0\n";
  text += std::string(3 << 20, '1') + "\n" + std::string(20 << 20, '2');
  WriteFile(dir_ / "in.txt", text);
  text.clear();
  text.shrink_to_fit();
  const std::string cat = "cat in.txt | " + Quoted(QUAVIX_CONVERT) + " --lines --jobs=1 >pipe.out";
  ASSERT_EQ(std::system(("cd " + Quoted(dir_.string()) + " && " + cat + " 2>pipe.err").c_str()), 0);
  const std::string expected = ReadFile(dir_ / "pipe.out");
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 5);
  EXPECT_EQ(expected.substr(0, expected.find('\n')), ConvertMelody("1 2 3"));
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    for (const char* input : {"in.txt", "pipe"}) {
      SCOPED_TRACE(std::string(jobs) + " " + input);
      std::pair<int, long> run;
      if (std::string(input) == "pipe") {
        ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
        const pid_t feeder = fork();
        if (feeder == 0) {
          execl("/bin/sh", "sh", "-c",
                ("cat " + Quoted((dir_ / "in.txt").string()) + " >" +
                 Quoted((dir_ / "fifo").string()))
                    .c_str(),
                static_cast<char*>(nullptr));
          _exit(127);
        }
        run = RunMeasured(dir_, {"--lines", jobs}, "fifo", "out.txt");
        waitpid(feeder, nullptr, 0);
        fs::remove(dir_ / "fifo");
      } else {
        run = RunMeasured(dir_, {"--lines", jobs, input}, "/dev/null", "out.txt");
      }
      EXPECT_EQ(run.first, 0) << ReadFile(dir_ / ".stderr");
      EXPECT_LT(run.second, 16 * 1024) << "KiB at the peak";
      EXPECT_TRUE(ReadFile(dir_ / "out.txt") == expected) << "output differs";
    }
  }
}

// A file cut short while it is being converted: what was converted before
// comes out, then the program says that the file was truncated, and fails.
TEST_F(ShellRun, AFileTruncatedWhileReadIsAnError) {
  const std::string text = Melodies(24'000'000);
  WriteFile(dir_ / "in.txt", text);
  const auto [whole, whole_status] = RunIntoPipe(dir_, {"--lines", "--jobs=1", "in.txt"});
  ASSERT_EQ(whole_status, 0);
  const auto [out, status] = RunIntoPipe(dir_, {"--lines", "--jobs=4", "in.txt"},
                                         [&] { fs::resize_file(dir_ / "in.txt", 1'000'000); });
  EXPECT_EQ(status, 1);
  EXPECT_LT(out.size(), whole.size());
  EXPECT_TRUE(whole.compare(0, out.size(), out) == 0) << "not what comes first";
  EXPECT_EQ(ReadFile(dir_ / ".stderr"), std::string(fs::path(QUAVIX_CONVERT).filename()) +
                                            ": in.txt: file truncated while it was read\n");
}

// A file that shrinks while it is read, before or after the place where the
// program reads: one melody as lines, in every notation's reader, is then
// an error, and the output file stays as it was.
TEST_F(ShellRun, AFileCutWhileReadIsNeverTakenForAWholeMelody) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer must be the first library loaded";
  std::string keys, rtttl = "a:d=4,o=5,b=120:", rtttl_lines;
  while (keys.size() < 3'000'000) keys += "1 2 3\n";
  while (rtttl.size() < 3'000'000) rtttl += "c,d,e,";
  while (rtttl_lines.size() < 3'000'000) rtttl_lines += "t:d=8:c,d,e\n";
  struct Case {
    std::vector<std::string> args;
    const std::string& text;
  };
  const Case cases[] = {
      {{"in.txt"}, keys},
      {{"--jobs=1", "in.txt"}, keys},
      {{"--from=rtttl", "in.txt"}, rtttl},
      {{"--from=rtttl", "--lines", "in.txt"}, rtttl_lines},
  };
  const std::string program = fs::path(QUAVIX_CONVERT).filename().string();
  for (const Case& c : cases) {
    // Cut where the program has not read yet, then where it has.
    for (const char* after : {"300000", "2000000"}) {
      SCOPED_TRACE(c.args.front() + " " + c.args.back() + " " + after);
      WriteFile(dir_ / "in.txt", c.text);
      WriteFile(dir_ / "old.txt", "old");
      std::vector<std::string> args = c.args;
      args.insert(args.begin(), {"-o", "old.txt"});
      const Status r =
          Run(args, "</dev/null >/dev/null",
              "export LD_PRELOAD=" + Quoted(QUAVIX_CUT_ON_READ) +
                  " QUAVIX_CUT=in.txt QUAVIX_CUT_AFTER=" + after + " QUAVIX_CUT_TO=1000000");
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, program + ": in.txt: file truncated while it was read\n" + program +
                           ": old.txt: not written, since not everything could be converted\n");
      EXPECT_EQ(fs::file_size(dir_ / "in.txt"), 1'000'000u);
      EXPECT_EQ(ReadFile(dir_ / "old.txt"), "old");
    }
  }
}

TEST_F(ShellRun, AnOutputThatIsStandardOutputIsWrittenAsDash) {
  WriteFile(dir_ / "in.txt", "1 2#8 0");
  ASSERT_EQ(Run({"--wav=air.wav", "--midi=air.mid", "in.txt"}, ">/dev/null").exit_code, 0);
  const std::string wav = ReadFile(dir_ / "air.wav"), midi = ReadFile(dir_ / "air.mid");
  // The sound alone goes into the pipe, in place of the text.
  EXPECT_EQ(RunIntoPipe(dir_, {"--wav=/dev/stdout", "in.txt"}), std::make_pair(wav, 0));
  EXPECT_EQ(RunIntoPipe(dir_, {"--midi=/dev/fd/1", "--wav=other.wav", "in.txt"}),
            std::make_pair(midi, 0));
  EXPECT_EQ(ReadFile(dir_ / "other.wav"), wav);
  EXPECT_EQ(RunIntoPipe(dir_, {"-f", "sendo", "-o", "/dev/stdout", "in.txt"}),
            std::make_pair(std::string("4c2 2#d2 4- \n"), 0));
  // Both sounds cannot go into one stream.
  EXPECT_EQ(RunIntoPipe(dir_, {"--wav=-", "--midi=/dev/stdout", "in.txt"}),
            std::make_pair(std::string(), 2));
  EXPECT_NE(
      ReadFile(dir_ / ".stderr").find("--wav and --midi cannot both write to standard output"),
      std::string::npos);
}

TEST_F(ShellRun, SyncsTheFileBeforeItsNameAndTheDirectoryAfter) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer must be the first library loaded";
  WriteFile(dir_ / "in.txt", "1");
  fs::create_directory(dir_ / "sounds");
  const Status r =
      Run({"--wav=sounds/air.wav", "in.txt"}, "</dev/null >/dev/null",
          "export LD_PRELOAD=" + Quoted(QUAVIX_SYNC_LOG) + " QUAVIX_SYNC_LOG=sync.log");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::istringstream log(ReadFile(dir_ / "sync.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << ReadFile(dir_ / "sync.log");
  const std::string sounds = fs::canonical(dir_ / "sounds").string();
  const std::string temporary = lines[0].substr(lines[0].rfind('/') + 1);
  EXPECT_EQ(lines[0], "fsync " + sounds + "/" + temporary);
  EXPECT_EQ(temporary.rfind(".air.wav.", 0), 0u) << temporary;
  EXPECT_EQ(lines[1], "rename sounds/" + temporary + " sounds/air.wav");
  EXPECT_EQ(lines[2], "fsync " + sounds);
  EXPECT_EQ(ReadFile(dir_ / "sounds" / "air.wav").substr(0, 4), "RIFF");
}

TEST_F(ShellRun, NamesWithControlCharactersOrNotInUtf8AreQuotedInMessages) {
  // A name that would set the terminal's title, and one with a line break.
  const std::string title = "x\033]0;owned\a.txt", broken = "a\nb.txt";
  WriteFile(dir_ / broken, "4c2 9z");
  const Status r = Run({"--from=sendo", title, broken}, "</dev/null >/dev/null");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.find('\033'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("quavix-convert: 'x'$'\\033'']0;owned'$'\\a''.txt': cannot open"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("quavix-convert: 'a'$'\\n''b.txt', line 1, column 5: \"9z\""),
            std::string::npos)
      << r.err;
  const Status w = Run({"--wav=new\n/air.wav", broken, "--from=alcatel"}, "</dev/null >/dev/null");
  EXPECT_EQ(w.exit_code, 1);
  EXPECT_EQ(w.err,
            "quavix-convert: 'new'$'\\n''/air.wav': write error: No such file or directory\n");
  // A name that is not UTF-8, as a Latin-1 system writes "ré".
  const std::string latin = "\xFF\xFE.txt", re = "r\xE9.txt";
  WriteFile(dir_ / re, "4c2 9z");
  const Status l = Run({"--from=sendo", latin, re}, "</dev/null >/dev/null");
  EXPECT_EQ(l.exit_code, 1);
  EXPECT_EQ(l.err,
            "quavix-convert: $'\\377\\376''.txt': cannot open: No such file or directory\n"
            "quavix-convert: 'r'$'\\351''.txt', line 1, column 5: \"9z\" is not a Sendo note or "
            "rest (such as 4c2, 2#d3 or 8-)\n");
}

TEST_F(ShellRun, WritesWhereADanglingLinkLeads) {
  WriteFile(dir_ / "in.txt", "1");
  fs::create_directory(dir_ / "sounds");
  fs::create_symlink("sounds/air.wav", dir_ / "link.wav");
  // A link to a link, the second relative to its own directory.
  fs::create_symlink("air.mid", dir_ / "sounds" / "link.mid");
  fs::create_symlink(dir_ / "sounds" / "link.mid", dir_ / "chain.mid");
  const Status r = Run({"--wav=link.wav", "--midi=chain.mid", "in.txt"}, "</dev/null >/dev/null");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.wav"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.mid"));
  EXPECT_EQ(ReadFile(dir_ / "sounds" / "air.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(ReadFile(dir_ / "sounds" / "air.mid").substr(0, 4), "MThd");
  EXPECT_EQ(Files(), (std::vector<std::string>{"chain.mid", "in.txt", "link.wav", "sounds"}));
  // A link into a directory that does not exist is a write error.
  fs::create_symlink("nowhere/air.wav", dir_ / "lost.wav");
  const Status lost = Run({"--wav=lost.wav", "in.txt"}, "</dev/null >/dev/null");
  EXPECT_EQ(lost.exit_code, 1);
  EXPECT_EQ(lost.err, "quavix-convert: lost.wav: write error: No such file or directory\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "lost.wav"));
}

TEST_F(ShellRun, WritesFilesOfTheLongestNames) {
  // 255 bytes is the most a name holds; the temporary file beside it takes
  // a shorter one. Two-byte letters are never cut in the middle.
  WriteFile(dir_ / "in.txt", "1");
  for (const std::size_t size : {247, 248, 251, 255}) {
    for (const std::string letter : {"a", "\xC3\xA9"}) {
      std::string name;
      while (name.size() + letter.size() + 4 <= size) name += letter;
      name += std::string(size - 4 - name.size(), 'b') + ".wav";
      ASSERT_EQ(name.size(), size);
      const Status r = Run({"--wav=" + name, "in.txt"}, "</dev/null >/dev/null");
      EXPECT_EQ(r.exit_code, 0) << size << ": " << r.err;
      EXPECT_EQ(ReadFile(dir_ / name).substr(0, 4), "RIFF") << size;
      std::vector<std::string> files = {"in.txt", name};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(Files(), files) << size;
      fs::remove(dir_ / name);
    }
  }
}

// Starts quavix-convert --tempo=25 --wav=air.wav melody.txt in `dir`, with
// every signal at its default action and unblocked, as a shell leaves them,
// no core files, /dev/null as its standard streams and then `standard_error`
// (if not -1) as its standard error.
pid_t StartWav(const fs::path& dir, int standard_error = -1) {
  std::string program = QUAVIX_CONVERT, tempo = "--tempo=25", wav = "--wav=air.wav",
              input = "melody.txt";
  char* argv[] = {program.data(), tempo.data(), wav.data(), input.data(), nullptr};
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0), dup2(null, 1), dup2(null, 2);
  if (standard_error >= 0) dup2(standard_error, 2);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (chdir(dir.c_str()) == 0) execv(argv[0], argv);
  _exit(127);
}

// Interrupted while the WAV is being written, the program leaves the old file
// as it was and removes its temporary file, then ends by the signal.
TEST_F(ShellRun, ASignalLeavesTheOldFileAndNoTemporaryFile) {
  WriteFile(dir_ / "melody.txt", LongMelody());
  // Every signal whose default action ends a program (SIGKILL cannot be
  // caught), from a terminal's keys to the real-time ones.
  for (const int signal_number :
       {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM, SIGUSR1,  SIGUSR2,   SIGXCPU,
        SIGPIPE, SIGABRT, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,   SIGSTKFLT, SIGSYS,
        SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGTRAP, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal_number));
    if (kAddressSanitizer &&
        (signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE))
      continue;
    WriteFile(dir_ / "air.wav", "the old sound");
    auto temporary_there = [&] {
      bool there = false;
      for (const std::string& name : Files()) there |= name.rfind(".air.wav.", 0) == 0;
      return there;
    };
    pid_t pid = -1;
    int status = 0;
    // Wait for the temporary file, stop the program there, and interrupt
    // it. On a loaded machine the program may have finished between a look
    // and the stop: then it starts again.
    for (int attempt = 0; attempt < 10 && pid < 0; ++attempt) {
      pid = StartWav(dir_);
      ASSERT_GE(pid, 0);
      bool writing = false;
      for (int i = 0; i < 20000 && !writing; ++i) {
        writing = temporary_there();
        if (!writing) usleep(500);
      }
      EXPECT_TRUE(writing) << "no temporary file seen";
      kill(pid, SIGSTOP);
      ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
      if (WIFSTOPPED(status) && temporary_there()) break;
      kill(pid, SIGCONT);
      if (WIFSTOPPED(status)) {
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
      }
      WriteFile(dir_ / "air.wav", "the old sound");
      pid = -1;
    }
    ASSERT_GE(pid, 0) << "the program never stopped while writing";
    // Held while the program is stopped, delivered as it goes on.
    kill(pid, signal_number);
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(ReadFile(dir_ / "air.wav"), "the old sound");
    EXPECT_EQ(Files(), (std::vector<std::string>{"air.wav", "melody.txt"}));
  }
}

// The WAV is rendered as it is written: the program's memory does not grow
// with the sound's length, here 21 MB of samples under a 48 MB address space.
TEST_F(ShellRun, WritesALongWavInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
#endif
  WriteFile(dir_ / "melody.txt", LongMelody());
  const Status r =
      Run({"--tempo=25", "--wav=long.wav", "melody.txt"}, ">/dev/null", "ulimit -v 49152");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // 99 half notes of 4.8 s.
  EXPECT_EQ(fs::file_size(dir_ / "long.wav"), 44u + 2 * 99 * 105840);
}

TEST_F(ShellRun, AFullDiskToldOnAClosedPipeLeavesNoTemporaryFile) {
  // The write fails (a file size limit, as a full disk), and the message
  // about it goes to a pipe nobody reads: SIGPIPE ends the program as it
  // tells, after the temporary file is gone.
  WriteFile(dir_ / "melody.txt", LongMelody());
  WriteFile(dir_ / "air.wav", "the old sound");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const pid_t pid = StartWav(dir_, pipe_ends[1]);
  setrlimit(RLIMIT_FSIZE, &saved);
  close(pipe_ends[1]);
  ASSERT_GE(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_EQ(ReadFile(dir_ / "air.wav"), "the old sound");
  EXPECT_EQ(Files(), (std::vector<std::string>{"air.wav", "melody.txt"}));
}

TEST_F(ShellRun, AClosedPipeEndsTheProgramBySigpipe) {
  // As with the shell's own tools, a reader that went away ends the program
  // silently; the shell reports the status.
  WriteFile(dir_ / "many.txt", std::string(1000000, '\n'));
  const std::string command = "cd " + Quoted(dir_.string()) + " && LC_ALL=C " +
                              Quoted(QUAVIX_CONVERT) +
                              " -l many.txt 2>.stderr | true; echo ${PIPESTATUS[0]:-$?} >.status";
  ASSERT_EQ(std::system(("bash -c " + Quoted(command)).c_str()), 0);
  EXPECT_EQ(ReadFile(dir_ / ".status"), "141\n");
  EXPECT_EQ(ReadFile(dir_ / ".stderr"), "");
}

}  // namespace

}  // namespace quavix

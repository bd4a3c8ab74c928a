// What only Windows asks of quavix-convert: file names in any script whatever
// the ANSI code page, wildcards that cmd.exe leaves to the program, and
// standard streams that keep every byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

// Names in three scripts, none of which fits every ANSI code page.
const char kFrench[] = "M\xC3\xA9lodies \xC3\xA9t\xC3\xA9.txt";  // Mélodies été.txt
const char kRussian[] = "\xD0\xBC\xD0\xB5\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xB8\xD1\x8F.txt";  // мелодия
const char kChinese[] = "\xE6\x97\x8B\xE5\xBE\x8B.txt";                                  // 旋律

class WindowsRun : public ScratchDirTest {
 protected:
  // The file named `utf8_name` in the test's directory.
  std::filesystem::path PathOf(const std::string& utf8_name) const {
    return dir_ / std::filesystem::u8path(utf8_name);
  }
  void AddFile(const std::string& utf8_name, const std::string& text) {
    WriteFile(PathOf(utf8_name), text);
  }
  Result Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProgram(QUAVIX_CONVERT, args, dir_, input);
  }
  // Runs the program through cmd.exe with `arguments` as typed after its
  // name.
  Result RunInCmd(const std::string& arguments) {
    std::string program = QUAVIX_CONVERT;
    if (program[0] == '/') program = "Z:" + program;
    RunOptions options;
    options.verbatim = true;
    return RunProgram("cmd.exe", {"/s", "/c", "\"\"" + program + "\" " + arguments + "\""}, dir_,
                      "", options);
  }
};

TEST_F(WindowsRun, ReadsFileNamesInAnyScript) {
  // What the test runs under: Wine takes the ANSI code page from the locale.
  std::printf("ANSI code page %u\n", GetACP());
  AddFile(kFrench, "1");
  AddFile(kRussian, "2");
  AddFile(kChinese, "3");
  const Result result = Run({kFrench, kRussian, kChinese});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "4c2 \n4d2 \n4e2 \n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(WindowsRun, NamesFilesInUtf8InItsMessages) {
  const std::string missing = std::string("absent ") + kChinese;
  const Result result = Run({missing});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find(missing + ": cannot open"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(std::strerror(ENOENT)), std::string::npos) << result.err;
}

TEST_F(WindowsRun, WritesSoundFilesNamedInAnyScript) {
  const std::string wav = std::string("\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA ") + kChinese + ".wav";
  const std::string midi = std::string(kFrench) + ".mid";
  const Result result = Run({"--wav=" + wav, "--midi=" + midi}, "1 2 3");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(PathOf(wav)).substr(0, 4), "RIFF");
  EXPECT_EQ(ReadFile(PathOf(midi)).substr(0, 4), "MThd");
}

TEST_F(WindowsRun, NamesRtttlAfterTheFileWithoutItsFolder) {
  std::filesystem::create_directory(dir_ / "airs");
  AddFile("airs/lettre.txt", "1");
  const Result result = Run({"-f", "rtttl", "airs\\lettre.txt", ".\\airs/lettre.txt"});
  EXPECT_EQ(result.out, "lettre:d=4,o=5,b=125:c\nlettre:d=4,o=5,b=125:c\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(WindowsRun, ExpandsWildcardsLeftByCmd) {
  AddFile("b.txt", "2");
  AddFile("a.txt", "1");
  AddFile(std::string("c ") + kFrench, "3");
  AddFile("d.mel", "4");
  std::filesystem::create_directory(dir_ / "sous dossier");
  AddFile("sous dossier/e.txt", "5");
  AddFile("sous dossier/f.txt", "6");

  const Result all = RunInCmd("*.txt");
  EXPECT_EQ(all.out, "4c2 \n4d2 \n4e2 \n");
  EXPECT_EQ(all.exit_code, 0) << all.err;

  const Result some = RunInCmd("-l ?.mel \"sous dossier\"\\*.txt");
  EXPECT_EQ(some.out, "4f2 \n4g2 \n4a2 \n");
  EXPECT_EQ(some.exit_code, 0) << some.err;
}

TEST_F(WindowsRun, LeavesQuotedOrUnmatchedWildcards) {
  AddFile("a.txt", "1");
  for (const char* pattern : {"\"*.txt\"", "*.none"}) {
    const Result result = RunInCmd(pattern);
    EXPECT_EQ(result.out, "") << pattern;
    EXPECT_EQ(result.exit_code, 1) << pattern;
    EXPECT_NE(result.err.find("*."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(std::strerror(ENOENT)), std::string::npos) << result.err;
  }
}

TEST_F(WindowsRun, SplitsTheCommandLineAsTheCRuntimeDoes) {
  AddFile("a b.txt", "1");
  const Result file = RunInCmd("\"a b.txt\"");
  EXPECT_EQ(file.out, "4c2 \n");
  EXPECT_EQ(file.exit_code, 0) << file.err;

  // The RTTTL name shows what the program got: quotes group, "" inside
  // quotes is a quote, backslashes count only before a quote.
  const std::pair<const char*, const char*> cases[] = {
      {R"("--name=x""y")", R"(x"y)"}, {R"(--name=x\"y)", R"(x"y)"}, {R"(--name=x\\\"y)", R"(x\"y)"},
      {R"("--name=x\\"y)", R"(x\y)"}, {R"(--name=x\y)", R"(x\y)"},  {R"(--name="x y"z)", "xyz"},
  };
  for (const auto& [typed, name] : cases) {
    const Result result = RunInCmd(std::string("-f rtttl ") + typed + " a*.txt");
    EXPECT_EQ(result.out, std::string(name) + ":d=4,o=5,b=125:c\n") << typed;
    EXPECT_EQ(result.exit_code, 0) << typed << ": " << result.err;
  }
}

// In text mode the C runtime would stop reading at a Ctrl-Z and turn each
// LF written into CR LF.
TEST_F(WindowsRun, KeepsEveryByteOfInputAndOutput) {
  const std::string melody = std::string("1\x1A") + "2\r\n3\x1A\n4";
  AddFile("ctrl-z.txt", melody);
  const std::string expected = std::string(ConvertMelody(melody)) + "\n";
  EXPECT_EQ(Run({}, melody).out, expected);
  EXPECT_EQ(Run({"ctrl-z.txt"}).out, expected);
  EXPECT_EQ(Run({"-l", "ctrl-z.txt"}).out, "4c2 4d2 \n4e2 \n4f2 \n");
}

// A file with the read-only attribute is not written over, and the program
// says why, as on Linux for a file without write permission.
TEST_F(WindowsRun, ReportsAReadOnlyTarget) {
  AddFile("lecture seule.wav", "old");
  const std::wstring path = PathOf("lecture seule.wav").wstring();
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this user writes read-only files";
  }
  const Result result = Run({"--wav=lecture seule.wav"}, "1");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "quavix-convert: lecture seule.wav: write error: Permission denied\n");
  EXPECT_EQ(ReadFile(PathOf("lecture seule.wav")), "old");
}

// What the screen of the test's console shows from its first row to the
// cursor, each row without its trailing blanks.
std::wstring ConsoleText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) return L"(no console)";
  std::wstring text;
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), info.dwSize.X, COORD{0, y}, &read);
    row.resize(row.find_last_not_of(L' ') + 1);
    text += row + L"\n";
  }
  return text;
}

void ClearConsole(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(screen, &info);
  DWORD written = 0;
  FillConsoleOutputCharacterW(screen, L' ', info.dwSize.X * info.dwSize.Y, COORD{0, 0}, &written);
  SetConsoleCursorPosition(screen, COORD{0, 0});
}

std::wstring Wide(const std::string& utf8) {
  return std::filesystem::u8path(utf8).wstring();
}

// In a console the messages and the help show as written, whatever the
// console's code page, even where it has none of their letters.
TEST_F(WindowsRun, WritesReadablyToAConsoleOfAnyCodePage) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetConsoleScreenBufferSize(screen, COORD{200, 100}));
  const std::string missing = std::string("absent ") + kRussian;
  const std::wstring message = Wide("quavix-convert: " + missing +
                                    " : ouverture impossible : Aucun fichier ou dossier de ce "
                                    "type\n");
  const std::wstring copyright = Wide("\nCopyright \xC2\xA9 2026 les auteurs de Quavix.\n");
  for (const UINT code_page : {437u, 850u, 866u, 1252u}) {
    ASSERT_TRUE(SetConsoleOutputCP(code_page)) << code_page;
    ClearConsole(screen);
    RunOptions options;
    options.console = true;
    options.locale = kFrenchUtf8;
    EXPECT_EQ(RunProgram(QUAVIX_CONVERT, {missing}, dir_, "", options).exit_code, 1);
    EXPECT_EQ(RunProgram(QUAVIX_CONVERT, {"--version"}, dir_, "", options).exit_code, 0);
    const std::wstring shown = ConsoleText(screen);
    EXPECT_EQ(shown.rfind(message, 0), 0u) << "code page " << code_page;
    EXPECT_NE(shown.find(copyright), std::wstring::npos) << "code page " << code_page;
  }
  CloseHandle(screen);
  FreeConsole();
}

// Without LC_ALL, LC_MESSAGES, LANG or LANGUAGE, the messages follow the
// user's language of Windows (which Wine takes from the Unix locale).
TEST_F(WindowsRun, SpeaksTheUserLanguageOfWindows) {
  RunOptions options;
  options.locale = "";
  const Result result = RunProgram(QUAVIX_CONVERT, {"missing.txt"}, dir_, "", options);
  const bool french = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH;
  std::printf("user language %04x\n", GetUserDefaultUILanguage());
  EXPECT_EQ(result.err, french ? "quavix-convert: missing.txt : ouverture impossible : Aucun "
                                 "fichier ou dossier de ce type\n"
                               : "quavix-convert: missing.txt: cannot open: No such file or "
                                 "directory\n");
  EXPECT_EQ(result.exit_code, 1);
}

}  // namespace

}  // namespace quavix

// Runs the built quavix-convert on files and standard input and checks its
// output, messages and exit code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "converter/melody.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

// The program runs inside the test's scratch directory.
class ConvertRun : public ScratchDirTest {
 protected:
  // Names are relative to the scratch directory, which is also the program's working directory, so
  // a test passes the same bare name here and in the program's arguments.
  void AddFile(const std::string& name, const std::string& text) { WriteFile(dir_ / name, text); }

  // Runs quavix-convert with `args`, `input` on standard input, and messages
  // in `locale_`.
  Result Run(const std::vector<std::string>& args, const std::string& input,
             Sink sink = Sink::kCapture) {
    // The locale is read from the fixture at the moment of the run, so a test that wants another
    // language has to set `locale_` before it calls Run.
    RunOptions options;
    options.locale = locale_;
    options.sink = sink;
    return RunProgram(QUAVIX_CONVERT, args, dir_, input, options);
  }

  // "C" gives the English messages that most expected texts are written in. GoogleTest builds a
  // new fixture for each test, so a test may change this without touching the next one.
  std::string locale_ = "C";
};

// What the program should print for one melody.
std::string Converted(std::string_view melody) {
  // The expected text comes from the converter library itself, so tests that use this check how
  // the program splits, counts and cuts its input, not the conversion. The program ends a melody
  // with one newline, even an empty one.
  return std::string(ConvertMelody(melody)) + "\n";
}

// The cases below fill these fields by position, so a new field belongs at the end, with a
// default, or every case has to change.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;  // standard input
  std::vector<std::pair<std::string, std::string>> files;
  // Compared whole, trailing space included. For example "1 2#8 3*88 0" gives "4c2 2#d2 8e3 4- ":
  // 1, 2 and 3 are c, d and e, 0 is a rest, a bare digit is a quarter, 8 makes it a half and 88 an
  // eighth, # sharpens and * raises the octave from 2 to 3.
  std::string out;
  // In these cases 0 also covers melodies that were cut with a warning, 1 means that an input
  // could not be read although the others were converted, and 2 means that the command line was
  // refused.
  int exit_code;
  std::vector<std::string> err;  // pieces of the messages; none: no message at all
  const char* locale = "C";      // of the messages
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a failed
// test. Without it the report would hold a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ConvertRun is a plain fixture that the TEST_F tests below use as well, so the parameter comes in
// through a second base, WithParamInterface.
class ConvertCase : public ConvertRun, public testing::WithParamInterface<Case> {};

// Prepares the files and the locale of one case, runs the program once and compares the exit code
// and the whole output. The messages are only searched for pieces.
TEST_P(ConvertCase, Runs) {
  const Case& c = GetParam();
  locale_ = c.locale;
  for (const auto& [name, text] : c.files) AddFile(name, text);
  const Result result = Run(c.args, c.input);
  EXPECT_EQ(result.exit_code, c.exit_code);
  EXPECT_EQ(result.out, c.out);
  // A case without pieces demands complete silence, so an unexpected warning fails it. This is
  // what the cases at exactly 299 characters rely on.
  if (c.err.empty()) {
    EXPECT_EQ(result.err, "");
  }
  // The pieces may come in any order, and further text around them is accepted. Checks of a
  // complete message are in MessagesFollowTheLocale.
  for (const std::string& piece : c.err) {
    EXPECT_NE(result.err.find(piece), std::string::npos) << "missing \"" << piece << "\" in:\n"
                                                         << result.err;
  }
}

// Taken from the C library at run time because the wording differs between systems. It matches the
// program's messages only where both use the same language, so the cases with these texts keep the
// "C" locale.
const std::string kNoFile = std::strerror(ENOENT);
const std::string kIsDir = std::strerror(EISDIR);
// Exactly the longest melody that is converted whole, so one more counted character brings the
// warning. With "\r\n" added it stays silent as a whole file, where the final line break is
// dropped, but counts 300 under -l, where the CR belongs to the line.
const std::string kOnes299(299, '1');
// 200 lines "1", as python3 -c "print('1\n'*200,end='')" writes them: 598
// characters in the window, of which the first 299 hold 100 notes.
const std::string kOnesLf200 = [] {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "1\n";
  return text;
}();
// 150 letters "é" in UTF-8, 300 bytes.
const std::string kAccents150 = [] {
  // More than 299 bytes but only 150 characters, so a digit placed after it is converted if
  // letters are counted and lost if bytes are.
  std::string text;
  for (int i = 0; i < 150; ++i) text += "\xC3\xA9";
  return text;
}();
// Only the first line of the help, which the program also prints when it refuses an option. The
// case table and the help tests share it.
const std::string kUsage = "Usage: quavix-convert [OPTION]... [FILE]...";
const std::string kUsageFr = "Utilisation : quavix-convert [OPTION]... [FICHIER]...";

// Lengths are chosen around the cut at 299: 298 spaces and "12#*88" make 304 characters and leave
// only the 1. A hundred line breaks count 200, so 99 of the 150 ones after them remain. Literals
// are split after "\0" and "\xA9" because a following 2 or e would be read as part of the escape,
// and strings with a NUL need an explicit length, since the constructor would otherwise stop at
// it. The names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertCase,
    testing::Values(
        Case{"StdinByDefault", {}, "1 2#8 3*88 0", {}, "4c2 2#d2 8e3 4- \n", 0, {}},
        Case{"DashIsStdin", {"-"}, "5#*88 6#*8 7*8", {}, "8#g3 2#a3 2b3 \n", 0, {}},
        Case{"File", {"a.txt"}, "", {{"a.txt", "0 08 088"}}, "4- 2- 8- \n", 0, {}},
        Case{"SeveralInputsInOrder",
             {"a.txt", "-", "b.txt"},
             "2",
             {{"a.txt", "1"}, {"b.txt", "3"}},
             "4c2 \n4d2 \n4e2 \n",
             0,
             {}},
        Case{"WholeContentIsOneMelody", {}, "1\n2\r\n3\n", {}, "4c2 4d2 4e2 \n", 0, {}},
        Case{"EmptyInputGivesEmptyLine", {}, "", {}, "\n", 0, {}},
        Case{"NoTokenGivesEmptyLine", {}, "9 8 # *", {}, "\n", 0, {}},
        Case{"NulIsOneMoreCharacter",
             {},
             std::string("1\0"
                         "2\0",
                         4),
             {},
             "4c2 4d2 \n",
             0,
             {}},
        Case{"LinesKeepEmptyLines", {"--lines"}, "1\n\n2#\n", {}, "4c2 \n\n4#d2 \n", 0, {}},
        Case{"LinesLastLineWithoutNewline", {"-l"}, "1\n0*1", {}, "4c2 \n4- 4c2 \n", 0, {}},
        Case{"LinesCrLf", {"-l"}, "1\r\n2\r\n\r\n", {}, "4c2 \n4d2 \n\n", 0, {}},
        Case{"LinesNul",
             {"-l"},
             std::string("1\0"
                         "2\n3",
                         5),
             {},
             "4c2 4d2 \n4e2 \n",
             0,
             {}},
        Case{"LinesEmptyInputGivesNothing", {"-l"}, "", {}, "", 0, {}},
        Case{"LinesEachInput",
             {"-l", "a.txt", "b.txt"},
             "",
             {{"a.txt", "1\n2"}, {"b.txt", "3\n"}},
             "4c2 \n4d2 \n4e2 \n",
             0,
             {}},
        Case{"DoubleDashEndsOptions", {"--", "-l"}, "", {{"-l", "7"}}, "4b2 \n", 0, {}},
        Case{"Exactly299CharactersNoWarning", {}, kOnes299, {}, Converted(kOnes299), 0, {}},
        Case{"LongMelodyWarns",
             {"long.txt"},
             "",
             {{"long.txt", std::string(298, ' ') + "12#*88"}},
             "4c2 \n",
             0,
             {"long.txt, line 1: melody of 304 characters, only the first 299 are converted"}},
        Case{"LongMelodyWarnsInFrench",
             {"long.txt"},
             "",
             {{"long.txt", std::string(298, ' ') + "12#*88"}},
             "4c2 \n",
             0,
             {"long.txt, ligne 1 : m\xC3\xA9lodie de 304 caract\xC3\xA8res, seuls les 299 premiers "
              "sont convertis"},
             kFrenchUtf8},
        Case{"LongMelodyWarningNamesTheLineOfTheCut",
             {},
             std::string(100, '\n') + std::string(150, '1'),
             {},
             Converted(std::string(100, '\n') + std::string(99, '1')),
             0,
             {"standard input, line 101: melody of 350 characters"}},
        Case{"LongLineWarnsWithItsLine",
             {"-l"},
             "1\n2\n" + std::string(400, '3') + "\n4",
             {},
             "4c2 \n4d2 \n" + Converted(std::string(299, '3')) + "4f2 \n",
             0,
             {"standard input, line 3: melody of 400 characters"}},
        Case{"LongLineWarnsWithItsLineInFrench",
             {"-l"},
             "1\n2\n" + std::string(400, '3') + "\n4",
             {},
             "4c2 \n4d2 \n" + Converted(std::string(299, '3')) + "4f2 \n",
             0,
             {"entr\xC3\xA9"
              "e standard, ligne 3 : m\xC3\xA9lodie de 400 caract"},
             kFrenchUtf8},
        Case{"CrCountsInTheLength",
             {"-l"},
             kOnes299 + "\r\n",
             {},
             Converted(kOnes299),
             0,
             {"line 1: melody of 300 characters"}},
        // The window's edit box holds CR LF for each line break, and one
        // character for each letter, whatever its bytes.
        Case{"BareLfCountsAsCrLf",
             {},
             kOnesLf200,
             {},
             Converted(kOnesLf200.substr(0, 2 * 100)),
             0,
             {"standard input, line 100: melody of 598 characters"}},
        Case{"FinalLineBreakIsNotPartOfTheMelody",
             {},
             kOnes299 + "\n",
             {},
             Converted(kOnes299),
             0,
             {}},
        Case{
            "FinalCrLfIsNotPartOfTheMelody", {}, kOnes299 + "\r\n", {}, Converted(kOnes299), 0, {}},
        Case{"LettersCountOnceWhateverTheirBytes", {}, kAccents150 + "1", {}, "4c2 \n", 0, {}},
        // One melody a line: the same count of characters as the window's.
        Case{"LinesCountLettersOnce",
             {"-l"},
             "1\n" + kAccents150 + "1\n2",
             {},
             "4c2 \n4c2 \n4d2 \n",
             0,
             {}},
        Case{"LinesCountLettersOnceOnOneThread",
             {"-l", "-j1"},
             "1\n" + kAccents150 + "1\n2",
             {},
             "4c2 \n4c2 \n4d2 \n",
             0,
             {}},
        Case{"LinesCountLettersOnceInRtttl",
             {"-l", "-f", "rtttl"},
             kAccents150 + "1\n",
             {},
             "quavix:d=4,o=5,b=125:c\n",
             0,
             {}},
        Case{"LinesLongLetterLineWarnsInCharacters",
             {"-l"},
             kAccents150 + kAccents150 + "1\n2",
             {},
             "\n4d2 \n",
             0,
             {"standard input, line 1: melody of 301 characters"}},
        Case{"LinesInvalidBytesCountOneEach",
             {"-l"},
             std::string(298, '\xFF') + "12\n",
             {},
             "4c2 \n",
             0,
             {"line 1: melody of 300 characters"}},
        // A line longer than a block of input, cut after its 299th letter.
        Case{"LinesLongerThanABlockCutAsTheWindow",
             {"-l"},
             kAccents150 + kAccents150.substr(0, 2 * 148) + "1#*88" + std::string(300000, 'x') +
                 "\n2",
             {},
             "4c2 \n4d2 \n",
             0,
             {"standard input, line 1: melody of 300303 characters"}},
        Case{"InvalidBytesCountOneEach",
             {},
             std::string(298, '\xFF') + "12",
             {},
             "4c2 \n",
             0,
             {"line 1: melody of 300 characters"}},
        Case{"MissingFileOthersConverted",
             {"a.txt", "missing.txt", "b.txt"},
             "",
             {{"a.txt", "1"}, {"b.txt", "2"}},
             "4c2 \n4d2 \n",
             1,
             {"missing.txt", kNoFile}},
        Case{"DirectoryIsUnreadable", {".", "-"}, "3", {}, "4e2 \n", 1, {"quavix-convert", kIsDir}},
        Case{"UnknownOption",
             {"--nope", "a.txt"},
             "",
             {},
             "",
             2,
             {"unrecognized or ambiguous option '--nope'", kUsage,
              "Try 'quavix-convert --help' for more information."}},
        Case{"UnknownOptionInFrench",
             {"--nope", "a.txt"},
             "",
             {},
             "",
             2,
             {"option non reconnue ou ambigu\xC3\xAB \xC2\xAB --nope \xC2\xBB", kUsageFr,
              "Essayez \xC2\xAB quavix-convert --help \xC2\xBB pour plus d'informations."},
             kFrenchUtf8},
        Case{"UnknownShortOption", {"-x"}, "", {}, "", 2, {"'x'", kUsage}},
        Case{"OptionWithUnexpectedArgument", {"--lines=3"}, "", {}, "", 2, {"--lines", kUsage}},
        Case{"OneJob", {"-j1", "-l"}, "1\n2", {}, "4c2 \n4d2 \n", 0, {}},
        Case{"ManyJobs", {"--jobs=256", "-l"}, "1\n2", {}, "4c2 \n4d2 \n", 0, {}},
        Case{"NoJob", {"--jobs=0"}, "", {}, "", 2, {"'0'", "1 to 256", kUsage}},
        Case{"TooManyJobs", {"-j", "257"}, "", {}, "", 2, {"'257'", kUsage}},
        Case{"JobsNotANumber", {"-j", "2x"}, "", {}, "", 2, {"'2x'", kUsage}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ConvertRun, HelpAndVersion) {
  // The help that was asked for goes to standard output with exit code 0, unlike the usage after a
  // wrong option, which goes to the messages with exit code 2.
  const Result help = Run({"-h"}, "");
  EXPECT_EQ(help.exit_code, 0);
  // With a start position of 0, rfind can match only at the very beginning, so this tests a prefix
  // without searching the rest of the text.
  EXPECT_EQ(help.out.rfind(kUsage + "\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--lines"), std::string::npos);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  const std::string help_end = std::string("\nReport bugs to: <") + QUAVIX_BUG_REPORT_URL +
                               ">\nQuavix home page: <" + QUAVIX_HOMEPAGE_URL + ">\n";
  // The two addresses have to be the last lines, so text added to the help belongs before them.
  EXPECT_TRUE(help.out.ends_with(help_end)) << help.out;

  const Result version = Run({"--version"}, "");
  EXPECT_EQ(version.exit_code, 0);
  // The version text is compared whole, so a change of any line of it, the year included, must be
  // made here too.
  EXPECT_EQ(version.out, std::string("quavix-convert (Quavix) ") + QUAVIX_VERSION +
                             "\n"
                             "Copyright (C) 2026 The Quavix authors.\n"
                             "License MIT: <https://opensource.org/licenses/MIT>.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST_F(ConvertRun, HelpAndVersionInFrench) {
  locale_ = kFrenchUtf8;
  const Result help = Run({"--help"}, "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind(kUsageFr + "\n", 0), 0u) << help.out;
  // A description of an option, to show that the body of the help is translated and not just its
  // first and last lines.
  EXPECT_NE(help.out.find("affiche cette aide et quitte"), std::string::npos) << help.out;
  EXPECT_TRUE(help.out.ends_with(std::string("\nSignalez les anomalies \xC3\xA0 : <") +
                                 QUAVIX_BUG_REPORT_URL + ">\nPage d'accueil de Quavix : <" +
                                 QUAVIX_HOMEPAGE_URL + ">\n"))
      << help.out;

  const Result version = Run({"--version"}, "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.out.find("\nCopyright \xC2\xA9 2026 les auteurs de Quavix.\n"
                             "Licence MIT : <https://opensource.org/licenses/MIT>.\n"),
            std::string::npos)
      << version.out;
  EXPECT_NE(version.out.find("AUCUNE GARANTIE"), std::string::npos) << version.out;
}

// The system's text for `error` in `locale`, as the C library gives it.
std::string Reason(const char* locale, int error) {
  return SystemReason(locale, error);
}

// Each message in one language and one character set, those of the locale:
// French in a French locale, the system's reason included, and English, the
// system's reason included, in any other.
TEST_F(ConvertRun, MessagesFollowTheLocale) {
  // The expected Latin-1 bytes below can appear only where the locale decides the character set of
  // the messages.
  if (!kLocaleChoosesCharset) GTEST_SKIP() << "the locale chooses no character set here";
  const std::string fr_enoent = Reason(kFrenchUtf8, ENOENT);
  const std::string fr_enospc = Reason(kFrenchLatin1, ENOSPC);
  // The system has its own French texts, so the French lines below show them.
  ASSERT_NE(fr_enoent, std::strerror(ENOENT));
  // German stands for a language the program has no messages in. The system must have a German
  // text of its own, or the German case below would pass even if the system's reason came out in
  // German within an English message.
  ASSERT_NE(Reason(kGermanUtf8, ENOENT), std::strerror(ENOENT));
  // The byte E9 alone is "é" in Latin-1, where UTF-8 would have C3 A9. Finding it shows that the
  // system's text really is in Latin-1 and that the last case can tell the two apart.
  ASSERT_NE(fr_enospc.find('\xE9'), std::string::npos) << fr_enospc;

  // Unlike in Case, `err` is the complete text of the messages, so a second message or a stray
  // byte fails the test.
  struct MessageCase {
    const char* locale;
    std::vector<std::string> args;
    std::string input;
    Sink sink;
    std::string err;
  };
  // One character more than is converted, the shortest melody that brings the warning.
  const std::string kLong(300, '1');
  const std::string en_enoent = Reason("C", ENOENT);
  const MessageCase cases[] = {
      {"C",
       {"missing.txt"},
       "",
       Sink::kCapture,
       "quavix-convert: missing.txt: cannot open: " + en_enoent + "\n"},
      {kGermanUtf8,
       {"missing.txt"},
       "",
       Sink::kCapture,
       "quavix-convert: missing.txt: cannot open: " + en_enoent + "\n"},
      {kFrenchUtf8,
       {"missing.txt"},
       "",
       Sink::kCapture,
       "quavix-convert: missing.txt : ouverture impossible : " + fr_enoent + "\n"},
      {"C",
       {},
       kLong,
       Sink::kCapture,
       "quavix-convert: standard input, line 1: melody of 300 characters, only the first 299 "
       "are converted\n"},
      {kFrenchUtf8,
       {},
       kLong,
       Sink::kCapture,
       "quavix-convert: entr\xC3\xA9"
       "e standard, ligne 1 : m\xC3\xA9lodie de 300 caract\xC3\xA8res, seuls les 299 premiers "
       "sont convertis\n"},
      {kFrenchLatin1,
       {},
       kLong,
       Sink::kCapture,
       "quavix-convert: entr\xE9"
       "e standard, ligne 1 : m\xE9lodie de 300 caract\xE8res, seuls les 299 premiers sont "
       "convertis\n"},
      {"C",
       {},
       "1",
       Sink::kFullDevice,
       "quavix-convert: standard output: write error: " + Reason("C", ENOSPC) + "\n"},
      {kFrenchLatin1,
       {},
       "1",
       Sink::kFullDevice,
       "quavix-convert: sortie standard : \xE9"
       "criture impossible : " +
           fr_enospc + "\n"},
  };
  // The locale has to be set again before each run, as Run reads it from the fixture. It is also
  // the trace of a failure, since the cases have no names.
  for (const MessageCase& c : cases) {
    locale_ = c.locale;
    const Result result = Run(c.args, c.input, c.sink);
    EXPECT_EQ(result.err, c.err) << c.locale;
  }
}

TEST_F(ConvertRun, UnreadableFile) {
  AddFile("secret.txt", "1");
  // A named variable, so that it lasts until the end of the test and is still there while the
  // program runs.
  const DeniedFile denied(dir_ / "secret.txt");
  // Checked first, because a file that stayed readable would make the expectations below fail for
  // a reason that has nothing to do with the program.
  ASSERT_TRUE(denied.denied());
  // Built by hand because Run cannot ask for an unprivileged program. On POSIX systems root reads
  // a file whatever its permission bits say, so a test run as root would see no error otherwise.
  RunOptions unprivileged;
  unprivileged.locale = locale_;
  unprivileged.unprivileged = true;
  const Result result = RunProgram(QUAVIX_CONVERT, {"secret.txt", "-"}, dir_, "2", unprivileged);
  EXPECT_EQ(result.exit_code, 1);
  // The "2" on standard input is still converted after the refused file. Only the exit code and
  // the message tell of the failure.
  EXPECT_EQ(result.out, "4d2 \n");
  EXPECT_NE(result.err.find("secret.txt"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(std::strerror(EACCES)), std::string::npos) << result.err;
}

TEST_F(ConvertRun, FullDisk) {
  if (FullDevice().empty()) GTEST_SKIP() << "no full device here";
  // Once as one melody and once line by line. The output is only a few bytes, so the error must be
  // reported even if it shows up no sooner than the last flush.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-l"}}) {
    const Result result = Run(args, "1 2 3\n", Sink::kFullDevice);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(std::strerror(ENOSPC)), std::string::npos) << result.err;
  }
}

TEST_F(ConvertRun, ClosedPipe) {
  // Every empty line gives one newline, so there are 100000 bytes to write to a pipe that nobody
  // reads. On POSIX systems SIGPIPE ends a program by default; exit code 1 and the EPIPE text show
  // that this one sees the failed write and reports it.
  const Result result = Run({"-l"}, std::string(100000, '\n'), Sink::kClosedPipe);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find(std::strerror(EPIPE)), std::string::npos) << result.err;
}

// A collection many read blocks long, with lines of every length up to well
// past 299 and one line longer than a block: every line converts as the
// converter converts it alone.
TEST_F(ConvertRun, LargeCollectionLineByLine) {
  // A fixed seed repeats the same input on every run of a build, so a failure can be reproduced.
  // Nothing depends on the values drawn, as the expected output is built from the same lines.
  std::mt19937 rng(4242);
  // There is no newline among the characters, so a line ends only where the loop adds one. They
  // are all ASCII, so a line's size in bytes is also its count of characters. The repeated 8 makes
  // length marks more frequent.
  const std::string alphabet = "01234567#*8888 \r9x";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 420);
  std::string input, expected;
  std::size_t long_lines = 0;
  bool huge_line = false;
  while (input.size() < 3'000'000) {
    // True once only, for the first line that starts past the first million bytes. `huge_line`
    // then remembers it for the rest of the loop.
    const bool huge = !huge_line && input.size() > 1'000'000;
    huge_line |= huge;
    std::string line(huge ? 700'000 : length(rng), ' ');
    for (char& c : line) c = alphabet[pick(rng)];
    // Adds 1 for each line over the limit, which is the number of warnings expected at the end. A
    // line of exactly the limit does not count.
    long_lines += line.size() > kMelodyMaxChars;
    input += line + "\n";
    // The line goes in with any CR it ends in and without its newline, which is how the program
    // counts it under --lines.
    expected += Converted(line);
  }
  input += "1 2";  // a last line without newline
  expected += "4c2 4d2 \n";
  AddFile("big.txt", input);

  const Result result = Run({"--lines", "big.txt"}, "");
  EXPECT_EQ(result.exit_code, 0);
  // EXPECT_TRUE and not EXPECT_EQ, because a failure would otherwise print and compare megabytes
  // of text.
  EXPECT_TRUE(result.out == expected) << "output differs";
  std::size_t warnings = 0;
  // Counts the warnings by the file name and "line" that each starts with. Moving on by one
  // character after a match keeps the search from finding the same one again.
  for (std::size_t at = 0; (at = result.err.find("big.txt, line", at)) != std::string::npos; ++at) {
    ++warnings;
  }
  EXPECT_EQ(warnings, long_lines);
}

TEST_F(ConvertRun, LargeWholeInput) {
  // 500000 lines, each worth 11 characters of the window (CR LF), but for the
  // last line break, which ends the text.
  std::string input(5'000'000, '\0');
  // The pattern has exactly 10 characters, newline included, so 5000000 bytes hold 500000 whole
  // lines and the text ends with a newline.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = "1 2#*88 0\n"[i % 10];
  AddFile("big.txt", input);
  const Result result = Run({"big.txt"}, "");
  EXPECT_EQ(result.exit_code, 0);
  // The text as the program counts it, with CR LF line breaks and 11 characters a line. The loop
  // stops at 28 lines, 308 characters, and the cut at 299 leaves 27 lines (297) and the "1 " of
  // the next.
  std::string pasted;
  while (pasted.size() < kMelodyMaxChars) pasted += "1 2#*88 0\r\n";
  EXPECT_EQ(result.out, Converted(pasted.substr(0, kMelodyMaxChars)));
  // 500000 lines of 11 characters are 5500000, less the 2 of the final line break.
  EXPECT_NE(result.err.find("melody of 5499998 characters"), std::string::npos) << result.err;
}

// Where the locale's character set is not UTF-8, each of its characters is
// one character of the melody: here every byte.
TEST_F(ConvertRun, CountsTheCharactersOfTheLocale) {
  if (!kLocaleChoosesCharset) GTEST_SKIP() << "the inputs are UTF-8 here";
  locale_ = kFrenchLatin1;
  // 300 bytes and the digit make 301 characters here, so the digit lies past the cut and the
  // output is an empty line. In UTF-8 the same input has 151 characters and gives "4c2 ", as
  // LettersCountOnceWhateverTheirBytes expects.
  const Result result = Run({}, kAccents150 + "1");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "\n");
  EXPECT_NE(result.err.find("entr\xE9"
                            "e standard, ligne 1 : m\xE9lodie de 301 caract\xE8res"),
            std::string::npos)
      << result.err;
}

// Several inputs, one of them missing and one a directory in the middle,
// with long lines and a line longer than a read block: the same output and
// the same messages in the same order on one thread and on eight, written
// whole or cut short by a full disk.
TEST_F(ConvertRun, AsOnOneThreadOnEight) {
  std::mt19937 rng(88);
  // The byte E9 is added because alone it is not valid UTF-8, so the threads also have to agree on
  // how such bytes are counted.
  const std::string alphabet = "01234567#*8888 \r9x\xE9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 420);
  // Adds whole lines until `size` is reached, so the text may run past it and ends with a newline.
  // A size of 0 gives an empty text, which makes small0.txt an empty input.
  auto collection = [&](std::size_t size, std::size_t huge_at) {
    std::string text;
    while (text.size() < size) {
      std::string line(text.size() == huge_at ? 600'000 : length(rng), ' ');
      for (char& c : line) c = alphabet[pick(rng)];
      text += line + "\n";
      if (text.size() > huge_at) huge_at = std::string::npos;
    }
    return text;
  };
  AddFile("a.txt", collection(2'000'000, 700'000));
  AddFile("b.txt", collection(1'000'000, 0));
  std::filesystem::create_directory(dir_ / "dir");
  // The two inputs that fail stand between good ones, so their messages have to be put in order
  // with the warnings of files that other threads may finish earlier.
  std::vector<std::string> inputs = {"a.txt", "missing.txt", "dir", "b.txt", "-"};
  for (int i = 0; i < 40; ++i) {
    inputs.push_back("small" + std::to_string(i) + ".txt");
    AddFile(inputs.back(), collection(i * 40, 0));
  }
  // The last line has no newline, so the end of standard input has to end it.
  const std::string input = collection(300'000, 0) + "1 2";

  for (const char* mode : {"--lines", "--format=sendo"}) {
    for (const Sink sink : {Sink::kCapture, Sink::kFullDevice}) {
      if (sink == Sink::kFullDevice && FullDevice().empty()) continue;
      std::vector<std::string> one = {"--jobs=1", mode}, eight = {"--jobs=8", mode};
      // Both command lines get the same inputs in the same order and differ only in --jobs.
      one.insert(one.end(), inputs.begin(), inputs.end());
      eight.insert(eight.end(), inputs.begin(), inputs.end());
      const Result on_one = Run(one, input, sink), on_eight = Run(eight, input, sink);
      SCOPED_TRACE(std::string(mode) + (sink == Sink::kFullDevice ? ", full disk" : ""));
      // The missing file and the directory are enough for exit code 1, with or without a full
      // disk.
      EXPECT_EQ(on_one.exit_code, 1);
      EXPECT_EQ(on_eight.exit_code, on_one.exit_code);
      EXPECT_TRUE(on_eight.out == on_one.out) << "output differs";
      EXPECT_EQ(on_eight.err, on_one.err);
      EXPECT_NE(on_one.err.find("characters, only the first 299"), std::string::npos) << on_one.err;
      // The failures of missing.txt and dir are looked for only when the output is captured, since
      // a full disk may end the run before it gets to them. There the write error must appear
      // instead.
      if (sink == Sink::kCapture) {
        EXPECT_NE(on_one.err.find("missing.txt: cannot open"), std::string::npos);
        EXPECT_NE(on_one.err.find(std::string("dir: ") + kDirectoryFailure), std::string::npos);
      } else {
        EXPECT_NE(on_one.err.find(std::strerror(ENOSPC)), std::string::npos) << on_one.err;
      }
    }
  }
  // The output is the conversion of each line, as the converter gives it.
  const Result lines = Run({"--jobs=8", "--lines", "b.txt"}, "");
  // The comparison above would also hold if both runs were wrong in the same way, so one output is
  // checked against the converter too.
  std::string expected;
  const std::string b = ReadFile(dir_ / "b.txt");
  for (std::size_t at = 0; at < b.size();) {
    // This needs b.txt to end with a newline, which `collection` sees to. Without one, `end` would
    // be npos, `end + 1` would wrap around to 0 and the loop would start over without end.
    const std::size_t end = b.find('\n', at);
    expected += Converted(std::string_view(b).substr(at, end - at));
    at = end + 1;
  }
  EXPECT_TRUE(lines.out == expected) << "output differs";
}

// Collections of RTTTL tunes as they are found, through the session on
// several threads: blank lines, CR LF and CR line ends, refused lines and
// lines that warn, lines longer than a thread's part, than a read block and
// than what is read, a last line without a newline, several inputs, missing
// ones among them, the Composer's and Sendo's notations too: the same output
// and the same messages in the same order on one thread and on eight,
// written whole or cut short by a full disk, in English and in French.
TEST_F(ConvertRun, TextLinesAsOnOneThreadOnEight) {
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> percent(0, 99);
  const char* const letters[] = {"c", "c#", "d", "d#", "e", "f", "f#",
                                 "g", "g#", "a", "a#", "b", "p"};
  // One draw decides the kind of line: 0 to 4 a blank line, 5 and 6 a tune with "9x" among its
  // notes, 7 and 8 a header without notes, 9 and 10 a malformed header, and from 11 on a full
  // tune. The same number sets the header, so 11 gives "d=16,o=7,b=73".
  auto tune = [&](int i, std::size_t long_notes) {
    const int kind = percent(rng);
    if (kind < 5) return std::string(kind < 2 ? "" : " \t");
    std::string text = "t" + std::to_string(i) + ":d=" + std::to_string(4 << (kind % 3)) +
                       ",o=" + std::to_string(4 + kind % 4) +
                       ",b=" + std::to_string(40 + kind * 3) + ":";
    if (kind < 9) return text + (kind < 7 ? "c,9x,d" : "");
    if (kind < 11) return std::string(kind == 9 ? "no colons" : "a:d=3:c");
    const std::size_t notes = long_notes > 0 ? long_notes : 4 + percent(rng) % 40;
    for (std::size_t n = 0; n < notes; ++n) {
      // One draw gives the whole note: its length if divisible by 3, its letter from the remainder
      // by 13, a dot if divisible by 5 and an octave if divisible by 4. So 60 gives "1g#.4", 3
      // gives "8d#" and 1 just "c#".
      const int k = percent(rng);
      text += (n > 0 ? "," : "") + std::string(k % 3 == 0 ? std::to_string(1 << (k % 6)) : "") +
              letters[k % 13] + (k % 5 == 0 ? "." : "") +
              (k % 4 == 0 ? std::to_string(4 + k % 4) : "");
    }
    return text;
  };
  auto collection = [&](std::size_t size, const std::vector<std::size_t>& long_lines) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
      // Entry i of `long_lines` is the number of notes for line i, where 0 asks for an ordinary
      // tune. It is read only where i leaves 3 when divided by 7, so an entry at any other index
      // has no effect.
      const std::size_t long_notes = static_cast<std::size_t>(i) < long_lines.size() && i % 7 == 3
                                         ? long_lines[static_cast<std::size_t>(i)]
                                         : 0;
      // Out of 100 lines about 70 end in LF, 20 in CR LF and 10 in a bare CR.
      const int end = percent(rng);
      text += tune(i, long_notes) + (end < 70 ? "\n" : end < 90 ? "\r\n" : "\r");
    }
    return text;
  };
  // Lines of about 70 KB, 400 KB and 1.4 MB (past what is read) among
  // short ones.
  std::vector<std::size_t> long_lines(40, 0);
  // The indices 3, 10 and 24 all leave 3 when divided by 7, as `collection` requires.
  long_lines[3] = 25'000, long_lines[10] = 140'000, long_lines[24] = 500'000;
  AddFile("a.txt", collection(3'000'000, long_lines));
  AddFile("b.txt", collection(300'000, {}));
  std::filesystem::create_directory(dir_ / "dir");
  std::vector<std::string> inputs = {"a.txt", "missing.txt", "dir", "b.txt", "-"};
  for (int i = 0; i < 20; ++i) {
    inputs.push_back("small" + std::to_string(i) + ".txt");
    AddFile(inputs.back(), collection(i * 300, {}));
  }
  // The line breaks at its end are then removed, blank lines included, so that standard input ends
  // in the middle of a line.
  std::string input = collection(200'000, {});
  while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
  // The same tunes in the Composer's and Sendo's notations.
  for (const char* notation : {"nokia", "sendo"}) {
    // Lets the program itself write b.txt in the other notation, on one thread, so b.txt has to
    // exist by now.
    const Result written =
        Run({"--jobs=1", "--from=rtttl", "--lines", "-f", notation, "b.txt"}, "");
    // Exit code 1 is right here, as b.txt holds lines that are refused. The tunes that were
    // converted are still in the output.
    ASSERT_EQ(written.exit_code, 1);
    // Puts a note, a blank line and a line to be refused with a CR LF end before the tunes, and a
    // last line without a newline after them.
    AddFile(std::string(notation) + ".txt", "4c2\n\nbad\r\n" + written.out + "8d1");
  }

  // Hides the Case of the table above within this test. `error` is a piece of a message that the
  // run has to give when its output is captured.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> inputs;
    std::string locale;
    std::string error;
  };
  // Every set of inputs must hold something that fails, because exit code 1 is expected
  // throughout. For sendo.txt alone that is its "bad" line.
  const Case cases[] = {
      {{"--from=rtttl"}, inputs, "C", "is not an RTTTL note"},
      {{"--from=rtttl", "-f", "alcatel"}, inputs, "C", "more than the 1048576"},
      {{"--from=rtttl", "-f", "sendo"}, {"a.txt", "-"}, kFrenchUtf8, "n'est pas une note RTTTL"},
      {{"--from=nokia", "-f", "rtttl"}, {"nokia.txt", "missing.txt"}, "C", "Composer"},
      {{"--from=sendo", "-f", "nokia-keys"}, {"sendo.txt"}, "C", "is not a Sendo note"},
  };
  for (const Case& c : cases) {
    for (const Sink sink : {Sink::kCapture, Sink::kFullDevice}) {
      if (sink == Sink::kFullDevice && FullDevice().empty()) continue;
      locale_ = c.locale;
      std::vector<std::string> one = {"--jobs=1", "--lines"}, eight = {"--jobs=8", "--lines"};
      for (std::vector<std::string>* args : {&one, &eight}) {
        args->insert(args->end(), c.args.begin(), c.args.end());
        args->insert(args->end(), c.inputs.begin(), c.inputs.end());
      }
      const Result on_one = Run(one, input, sink), on_eight = Run(eight, input, sink);
      SCOPED_TRACE(c.args.front() + " " + c.args.back() +
                   (sink == Sink::kFullDevice ? ", full disk" : ""));
      EXPECT_EQ(on_one.exit_code, 1);
      EXPECT_EQ(on_eight.exit_code, on_one.exit_code);
      EXPECT_TRUE(on_eight.out == on_one.out) << "output differs";
      // On a difference only the first 2000 bytes of both texts are shown, as the messages can be
      // very long.
      EXPECT_TRUE(on_eight.err == on_one.err) << on_one.err.substr(0, 2000) << "\n-----\n"
                                              << on_eight.err.substr(0, 2000);
      if (sink == Sink::kCapture) {
        EXPECT_NE(on_one.err.find(c.error), std::string::npos) << on_one.err.substr(0, 3000);
        // Two outputs that are both nearly empty would be equal too, so this makes sure that
        // enough lines were converted for the comparison to mean something.
        EXPECT_GT(std::count(on_one.out.begin(), on_one.out.end(), '\n'), 20);
      } else if (c.locale == "C") {
        EXPECT_NE(on_one.err.find(std::strerror(ENOSPC)), std::string::npos) << on_one.err;
      }
    }
  }
  locale_ = "C";
}

// Inputs large enough to be read in place by the threads, cut at odd
// places: blank lines before a melody in another notation, lines longer than
// any part a thread takes (one right after another, some ending on a round
// number of bytes), CR LF line breaks, and no newline at the end; one of
// them on standard input. The same output and messages as on one thread.
TEST_F(ConvertRun, LargeFilesAsOnOneThread) {
  std::mt19937 rng(1024);
  const std::string alphabet = "01234567#*8888 \r9x\xE9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 420);
  // Exactly `size` characters and no newline, so the callers decide how a line ends and where it
  // starts.
  auto line = [&](std::size_t size) {
    std::string text(size, ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    return text;
  };
  auto lines = [&](std::size_t size) {
    std::string text;
    while (text.size() < size) text += line(length(rng)) + "\n";
    return text;
  };
  std::string round;
  // The sizes include the newline, so the first five lines end at 131072, 393216, 458752, 589824
  // and 1114112 bytes, all multiples of 65536. The size 1 gives an empty line right after them.
  for (const std::size_t size : {131'072, 262'144, 65'536, 131'072, 524'288, 1})
    round += line(size - 1) + "\n";
  AddFile("round.txt", round + lines(1'500'000));
  AddFile("long.txt", "\n \r\nname:d=4,o=5,b=120:c,e,g\n" + lines(1'200'000) + line(400'000) +
                          "\n" + line(700'000) + "\n" + lines(900'000) + line(300'000));
  AddFile("crlf.txt", [&] {
    std::string text = lines(2'500'000);
    // The insertion moves the newline one place on, so the search has to go on 2 characters later.
    // A step of 1 would find the same newline again and not end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
      text.insert(at, "\r");
    return text + "1 2 3";
  }());
  const std::string input = lines(1'300'000) + line(200'000);
  for (const char* mode : {"--lines", "--format=sendo"}) {
    SCOPED_TRACE(mode);
    // The mode comes after the file names, so the runs also depend on options being accepted
    // behind inputs.
    const std::vector<std::string> inputs = {"round.txt", "long.txt", "-", "crlf.txt", mode};
    std::vector<std::string> one = {"--jobs=1"}, eight = {"--jobs=8"};
    one.insert(one.end(), inputs.begin(), inputs.end());
    eight.insert(eight.end(), inputs.begin(), inputs.end());
    const Result on_one = Run(one, input), on_eight = Run(eight, input);
    // No input is missing here, and lines that are cut or warned about leave the exit code at 0.
    EXPECT_EQ(on_one.exit_code, 0);
    EXPECT_EQ(on_eight.exit_code, on_one.exit_code);
    EXPECT_TRUE(on_eight.out == on_one.out) << "output differs";
    EXPECT_EQ(on_eight.err, on_one.err);
    if (std::string(mode) == "--lines") {
      EXPECT_NE(on_one.err.find("long.txt, line 3:"), std::string::npos) << on_one.err;
      // The fifth line has 524288 bytes with its newline, which is not counted.
      EXPECT_NE(on_one.err.find("round.txt, line 5: melody of 524287 characters"),
                std::string::npos)
          << on_one.err;
    }
  }
}

}  // namespace

}  // namespace quavix

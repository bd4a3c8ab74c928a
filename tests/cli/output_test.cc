// Runs the built quavix-convert with -o FILE (--output=FILE): what would go
// to standard output goes to FILE, whole or not at all, in the format its
// extension names when --format does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/convert_run.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

namespace fs = std::filesystem;

// One token for each thing a note can carry: on standard output 1 gives 4c2, 2#8 the longer 2#d2,
// 3*88 the shorter and higher 8e3, and 0 the rest 4-.
constexpr char kMelody[] = "1 2#8 3*88 0";

class OutputRun : public ConvertRunTest {};

// Each case runs the program twice on the same melody, once into FILE and once to standard output,
// and compares the bytes, so no expected sound has to be kept here.
TEST_F(OutputRun, WritesWhatStandardOutputWouldHoldInTheFormatOfTheExtension) {
  struct Case {
    std::vector<std::string> args;     // with -o
    std::vector<std::string> same_as;  // the run whose standard output FILE holds
    std::string file;
  };
  const Case cases[] = {
      {{"-o", "air.txt"}, {}, "air.txt"},
      {{"--output=air.rtttl"}, {"-f", "rtttl"}, "air.rtttl"},
      {{"-o", "AIR.RTTTL"}, {"-f", "rtttl"}, "AIR.RTTTL"},
      {{"-o", "air.wav"}, {"--wav=-"}, "air.wav"},
      {{"-o", "air.WAV", "--tempo=200"}, {"--wav=-", "--tempo=200"}, "air.WAV"},
      {{"-o", "air.mid"}, {"--midi=-"}, "air.mid"},
      {{"-o", "air.midi"}, {"--midi=-"}, "air.midi"},
      // --format says what, whatever the extension.
      {{"-f", "alcatel", "-o", "air.rtttl"}, {"-f", "alcatel"}, "air.rtttl"},
      {{"-f", "rtttl", "-o", "air"}, {"-f", "rtttl"}, "air"},
      // --wav beside it: the text goes to FILE, the sound to its own file.
      {{"--wav=air.wav", "-o", "air.txt"}, {}, "air.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result expected = Run(c.same_as, kMelody);
    // A failed reference run ends the test, as its output would be no measure for FILE.
    ASSERT_EQ(expected.exit_code, 0);
    const Result r = Run(c.args, kMelody);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(dir_ / c.file), expected.out);
    // Names come back in later cases (air.rtttl, air.txt): a file left here could pass for the
    // output of a run that wrote none.
    fs::remove(dir_ / c.file);
  }
  // The loop removes only the file each case names, so the air.wav still here is the one the last
  // case wrote through --wav.
  EXPECT_EQ(ReadFile(dir_ / "air.wav").substr(0, 4), "RIFF");
  // "-" is standard output.
  const Result r = Run({"-o", "-"}, kMelody);
  EXPECT_EQ(r.out, "4c2 2#d2 8e3 4- \n");
}

TEST_F(OutputRun, AnExtensionThatNamesNoFormatIsABadCommandLine) {
  // Only what follows the last dot of the file's own name counts: "air.wav.bak" ends in .bak, the
  // dot of "dir.rtttl/air" belongs to the directory, ".wav" is a name without extension and "air."
  // has an empty one.
  for (const char* file : {"air.foo", "air", ".wav", "air.wav.bak", "dir.rtttl/air", "air."}) {
    SCOPED_TRACE(file);
    const Result r = Run({"-o", file}, kMelody);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    // The extensions it knows: the notations' in the table's order, then the sounds'.
    const std::string head = std::string("quavix-convert: the extension of '") + file +
                             "' names no output format (.txt, .rtttl, .imy, .ott, .rng, ";
    const std::string tail =
        ", .wav, .mid or .midi): give --format\n"
        "Usage: quavix-convert [OPTION]... [FILE]...\n"
        "Try 'quavix-convert --help' for more information.\n";
    // The start and the end of the message are compared, not the extensions between them, so a
    // notation added after .rng does not break the test.
    EXPECT_EQ(r.err.substr(0, head.size()), head);
    // Must come before the next check: with a message shorter than the tail, the unsigned
    // subtraction would wrap round and substr would throw. It also keeps head and tail from
    // matching the same characters.
    ASSERT_GE(r.err.size(), head.size() + tail.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{});
  // An empty name is refused with a message of its own, not the one about extensions.
  const Result empty = Run({"--output="}, kMelody);
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_NE(empty.err.find("option --output (-o) needs a file name"), std::string::npos)
      << empty.err;
}

TEST_F(OutputRun, LeavesTheFileAsItWasUnlessEverythingIsConverted) {
  WriteFile(dir_ / "old.txt", "the old text");
  WriteFile(dir_ / "bad.sendo", "4c2 4x2");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // One input cannot be opened, the other fails after a good first note: "4c2 " takes four
  // columns, so the bad "4x2" starts at column 5.
  const Case cases[] = {
      {{"missing.txt", "-o", "old.txt"},
       "quavix-convert: missing.txt: cannot open: No such file or directory\n"},
      {{"--from=sendo", "bad.sendo", "-o", "old.txt"},
       "quavix-convert: bad.sendo, line 1, column 5: \"4x2\" is not a Sendo note or rest (such "
       "as 4c2, 2#d3 or 8-)\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, "");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    // The cause comes first, then the line saying that the output was left unwritten.
    EXPECT_EQ(r.err, c.err +
                         "quavix-convert: old.txt: not written, since not everything could "
                         "be converted\n");
    EXPECT_EQ(ReadFile(dir_ / "old.txt"), "the old text");
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"bad.sendo", "old.txt"}));
  // In French too.
  const Result fr = Run({"missing.txt", "-o", "old.txt"}, "", kFrenchUtf8);
  EXPECT_NE(fr.err.find("old.txt : non écrit"), std::string::npos) << fr.err;
}

TEST_F(OutputRun, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  if (!kCanLimitFileSize) GTEST_SKIP() << "no file size limit here";
  WriteFile(dir_ / "old.txt", "the old text");
  RunOptions limited;
  limited.file_size_limit = 4096;
  std::string melodies;
  // Each line converts to "4c2 4d2 4e2 " and a newline, 13 bytes, so the 2000 lines make about
  // 26000 bytes, well past the limit of 4096.
  for (int i = 0; i < 2000; ++i) melodies += "1 2 3\n";
  const Result r = Run({"--lines", "-o", "old.txt"}, melodies, limited);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quavix-convert: old.txt: write error: File too large\n");
  EXPECT_EQ(ReadFile(dir_ / "old.txt"), "the old text");
  EXPECT_EQ(Files(), std::vector<std::string>{"old.txt"});
}

TEST_F(OutputRun, HoldsTheSameBytesAsStandardOutputOnEveryThread) {
  // Blocks enough for every converting thread.
  std::string melodies;
  // Each line is 8 bytes, 1.6 MB in all, and the key runs from 1 to 7 and starts again, so that
  // neighbouring lines differ.
  for (int i = 0; i < 200000; ++i) melodies += std::to_string(i % 7 + 1) + "#*8 0 " + "\n";
  const Result expected = Run({"--lines", "-j", "1"}, melodies);
  ASSERT_EQ(expected.exit_code, 0);
  // One job with -o tests the file alone against standard output; four jobs add the order in which
  // the threads' blocks are put together.
  for (const char* jobs : {"1", "4"}) {
    const Result r = Run({"--lines", "-j", jobs, "-o", "all.txt"}, melodies);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / "all.txt"), expected.out) << jobs;
  }
}

TEST_F(OutputRun, RefusesAFileThatIsAnInputOrAnotherOutput) {
  WriteFile(dir_ / "in.txt", kMelody);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An empty message marks the one command line that is accepted. The names "air.txt" and
  // "./air.txt" must be known as one file although neither exists yet, and asking twice for a
  // sound is refused even when the two would go to different places.
  const Case cases[] = {
      {{"in.txt", "-o", "in.txt"}, "quavix-convert: in.txt: output file is also an input\n"},
      {{"in.txt", "--wav=air.wav", "-o", "./air.txt"}, ""},
      {{"in.txt", "--wav=air.txt", "-o", "./air.txt"},
       "quavix-convert: air.txt and ./air.txt are the same file\n"},
      {{"in.txt", "--wav=air.wav", "-o", "other.wav"},
       "quavix-convert: -o other.wav and --wav both ask for the sound: give one of them\n"},
      {{"in.txt", "-o", "air.mid", "--midi=-"},
       "quavix-convert: -o air.mid and --midi both ask for the sound: give one of them\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, "");
    if (c.err.empty()) {
      EXPECT_EQ(r.exit_code, 0);
      // Removed so that the next case again meets names that do not exist, and the listing at the
      // end holds the input alone.
      fs::remove(dir_ / "air.wav");
      fs::remove(dir_ / "air.txt");
      continue;
    }
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err +
                         "Usage: quavix-convert [OPTION]... [FILE]...\n"
                         "Try 'quavix-convert --help' for more information.\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "in.txt"), kMelody);
  EXPECT_EQ(Files(), std::vector<std::string>{"in.txt"});
}

}  // namespace

}  // namespace quavix

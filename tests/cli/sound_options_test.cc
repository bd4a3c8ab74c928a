// Runs the built quavix-convert with its listening and sharing options
// (--format, --tempo, --name, --wav, --midi) and checks its output, files,
// messages and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "tests/cli/convert_run.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

namespace fs = std::filesystem;

// Adds nothing to its base class; the separate name gives these tests a suite of their own, so
// that they can be selected together with a gtest filter.
class ShareRun : public ConvertRunTest {};

// Runs one melody under several option sets and compares both streams exactly, so an unexpected
// warning fails the test as surely as a wrong note.
TEST_F(ShareRun, WritesRtttl) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  // The notes trace as follows: 1 is c, 2#8 a half d#, 3*88 an eighth e one octave up, 0 a rest,
  // 3# is f since e sharp is f, and 7#* becomes c7 because b sharp carries into the octave above
  // the 6 that * gives. Names lose spaces, colons and commas, which separate fields in RTTTL, and
  // Crème loses its accent; each change is reported on standard error without failing the run. The
  // sendo case takes its text from ConvertMelody, which is given no tempo, so --tempo must leave
  // that text alone.
  const Case cases[] = {
      {{"-f", "rtttl"}, "quavix:d=4,o=5,b=125:c,2d#,8e6,p,f,c7\n", ""},
      {{"--format=rtttl", "--tempo=63", "--name=Mon air"},
       "Monair:d=4,o=5,b=63:c,2d#,8e6,p,f,c7\n",
       "quavix-convert: standard input, line 1: name \"Mon air\" written as \"Monair\", as the "
       "output notation writes names\n"},
      {{"--format=rtttl", "-t", "900", "--name=a:b,c"},
       "abc:d=4,o=5,b=900:c,2d#,8e6,p,f,c7\n",
       "quavix-convert: standard input, line 1: name \"a:b,c\" written as \"abc\", as the output "
       "notation writes names\n"},
      {{"--format=rtttl", "--name=Crème"},
       "Creme:d=4,o=5,b=125:c,2d#,8e6,p,f,c7\n",
       "quavix-convert: standard input, line 1: name \"Crème\" written as \"Creme\", as the output "
       "notation writes names\n"},
      {{"--format=sendo", "--tempo=200"},
       std::string(ConvertMelody("1 2#8 3*88 0 3# 7#*")) + "\n",
       ""},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, "1 2#8 3*88 0 3# 7#*");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ShareRun, NamesRtttlAfterEachFileAndWritesALinePerMelody) {
  // The first file holds three lines, the middle one blank, and the second has no final newline,
  // yet must still give one complete line of output.
  WriteFile(dir_ / "ma chanson.txt", "1 2\n\n3*88\n");
  WriteFile(dir_ / "b.txt", "0");
  // Inputs are converted in the order of the arguments, with - standing for standard input. Each
  // file's melodies are named after the file without its extension and spaces; standard input
  // falls back to quavix.
  const Result r = Run({"--lines", "-f", "rtttl", "ma chanson.txt", "-", "b.txt"}, "6#");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "machanson:d=4,o=5,b=125:c,d\n"
            "\n"
            "machanson:d=4,o=5,b=125:8e6\n"
            "quavix:d=4,o=5,b=125:a#\n"
            "b:d=4,o=5,b=125:p\n");
  // An empty RTTTL line, never one without a note, which players reject.
  EXPECT_EQ(r.err,
            "quavix-convert: ma chanson.txt, line 2: no note or rest, the RTTTL line is left "
            "empty\n");
}

TEST_F(ShareRun, PlaysIntoWavAndMidiAndStillPrints) {
  const Result r =
      Run({"--wav=air.wav", "--midi=air.mid", "-t", "125", "--name=air"}, "1 08 2#*88");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "4c2 2- 8#d3 \n");
  // 2 + 4 + 1 eighths of 0.24 s at 22050 samples a second, after a 44-byte header.
  const std::string wav = ReadFile(dir_ / "air.wav");
  // At 125 quarters a minute an eighth lasts 0.24 s, so 7 eighths last 1.68 s, or 37044 samples.
  // At two bytes each, plus the header, the file has 74132 bytes.
  EXPECT_EQ(wav.size(), 44u + 2 * 37044);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  const std::string midi = ReadFile(dir_ / "air.mid");
  EXPECT_EQ(midi.substr(0, 4), "MThd");
  EXPECT_NE(midi.find("air"), std::string::npos);  // the track is named after the melody
}

// A bad command line ends with exit code 2, prints nothing on standard output, and gives a message
// that names the program and points to --help.
TEST_F(ShareRun, RejectsBadValues) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
    // Rows that leave out the third value run in English.
    const char* locale = "C";
  };
  // 901 is the first tempo past the upper bound; 900 is accepted in WritesRtttl. Some argument
  // lists appear twice because each row looks for one fragment, and the two fragments are the
  // start and the end of a long message. French text is spelled in UTF-8 bytes, and a literal is
  // split after \xA9 when the next letter is a hexadecimal digit such as c, which would otherwise
  // be read as part of the escape.
  const Case cases[] = {
      {{"--tempo=0"}, "invalid tempo '0'"},
      {{"-t", "-5"}, "invalid tempo '-5'"},
      {{"--tempo=abc"}, "invalid tempo 'abc'"},
      {{"--tempo=901"}, "a whole number of 25 to 900 quarter notes a minute"},
      {{"--format=mp3"},
       "unknown format 'mp3' (sendo, alcatel, rtttl, imelody, ott, nokia, nokia-keys, "
       "flipper, arduino or gcode)"},
      // A sound is not a format: the message says how it is written; -o
      // lists the extensions it knows (of the notations, then of the sounds).
      {{"--format=wav"}, "'wav' (sendo, alcatel, "},
      {{"--format=wav"}, "): sound is written with --wav=FILE or -o FILE.wav\n"},
      {{"-f", "mid"}, "): sound is written with --midi=FILE or -o FILE.mid\n"},
      {{"-o", "air.mp3"}, "the extension of 'air.mp3' names no output format (.txt, .rtttl, "},
      {{"-o", "air.mp3"}, ", .wav, .mid or .midi): give --format\n"},
      {{"--tempo"}, "option --tempo (-t) requires an argument"},
      {{"--wav=a.wav", "--lines"}, "--wav and --midi take a single melody"},
      {{"--midi=a.mid", "x.txt", "y.txt"}, "--wav and --midi take a single melody"},
      {{"--tempo=0"}, "tempo invalide \xC2\xAB 0 \xC2\xBB", kFrenchUtf8},
      {{"-t", "-5"}, "tempo invalide \xC2\xAB -5 \xC2\xBB", kFrenchUtf8},
      {{"--tempo=901"}, "un nombre entier de 25 \xC3\xA0 900", kFrenchUtf8},
      {{"--format=mp3"},
       "format inconnu \xC2\xAB mp3 \xC2\xBB (sendo, alcatel, rtttl, imelody, ott, nokia, "
       "nokia-keys, flipper, arduino ou gcode)",
       kFrenchUtf8},
      {{"--format=wav"},
       ") : le son s'\xC3\xA9"
       "crit avec --wav=FICHIER ou -o FICHIER.wav\n",
       kFrenchUtf8},
      {{"-o", "air.mp3"},
       "l'extension de \xC2\xAB air.mp3 \xC2\xBB ne nomme aucun format de sortie (.txt, .rtttl, ",
       kFrenchUtf8},
      {{"-o", "air.mp3"}, ", .wav, .mid ou .midi) : donnez --format\n", kFrenchUtf8},
      {{"--tempo"}, "l'option --tempo (-t) demande un argument", kFrenchUtf8},
      {{"--wav=a.wav", "--lines"},
       "--wav et --midi prennent une seule m\xC3\xA9lodie",
       kFrenchUtf8},
  };
  // The two inputs exist, so the row that names them can be refused only for asking one sound file
  // of several melodies.
  WriteFile(dir_ / "x.txt", "1");
  WriteFile(dir_ / "y.txt", "2");
  for (const Case& c : cases) {
    const Result r = Run(c.args, "1 2", c.locale);
    EXPECT_EQ(r.exit_code, 2) << c.args[0];
    EXPECT_EQ(r.out, "");
    // With a start position of 0, rfind can match only at the beginning, so this checks that the
    // message starts with the program's name.
    EXPECT_EQ(r.err.rfind("quavix-convert: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quavix-convert --help"), std::string::npos) << r.err;
  }
  // The rows that name a.wav and a.mid fail on the other arguments, and the refusal has to come
  // before either file is created.
  EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
  EXPECT_FALSE(fs::exists(dir_ / "a.mid"));
}

// A target that cannot be written gives exit code 1, unlike the 2 of a bad command line. The
// system's reason is part of the message and follows the locale too.
TEST_F(ShareRun, ReportsFilesThatCannotBeWritten) {
  const Result missing = Run({"--wav=nulle/part.wav"}, "1");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err,
            "quavix-convert: nulle/part.wav: write error: No such file or directory\n");
  const Result french = Run({"--wav=nulle/part.wav"}, "1", kFrenchUtf8);
  EXPECT_EQ(french.exit_code, 1);
  EXPECT_EQ(french.err,
            "quavix-convert: nulle/part.wav : \xC3\xA9"
            "criture impossible : Aucun fichier ou dossier de ce type\n");

  // Empty where the system has no such device, in which case this part is left out.
  const std::string full = FullDevice();
  if (!full.empty()) {
    const Result result = Run({"--midi=" + full}, "1");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "quavix-convert: " + full + ": write error: No space left on device\n");
    // A failed write to an ordinary path leaves no partial file behind, as
    // RemovesAPartlyWrittenFile checks; that cleanup must not delete a device. FullDevice() would
    // return an empty string if it were gone.
    EXPECT_EQ(FullDevice(), full) << "the device is still there";
  }
}

TEST_F(ShareRun, ReportsATargetItMayNotWrite) {
  WriteFile(dir_ / "locked.wav", "old");
  {
    // The inner scope matters: the destructor gives the file back at its end, and only then can
    // the test read the contents below.
    const DeniedFile denied(dir_ / "locked.wav");
    ASSERT_TRUE(denied.denied());
    RunOptions unprivileged;
    // Root may write a file whatever its permissions, so under root the run would succeed without
    // this.
    unprivileged.unprivileged = true;
    const Result r = Run({"--wav=locked.wav"}, "1", unprivileged);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "quavix-convert: locked.wav: write error: Permission denied\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "locked.wav"), "old");
}

TEST_F(ShareRun, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  if (!kCanLimitFileSize) GTEST_SKIP() << "no file size limit here";
  WriteFile(dir_ / "air.wav", "the old sound");
  WriteFile(dir_ / "air.mid", "the old tune");
  RunOptions limited;
  // Four quarters at 125 a minute last 1.92 s and need 84716 bytes as WAV, far above the limit,
  // while the MIDI file fits. One run thus shows a failing and a succeeding output side by side:
  // the failure sets the exit code but does not stop the other file.
  limited.file_size_limit = 4096;
  const Result r = Run({"--wav=air.wav", "--midi=air.mid"}, "1 2 3 4", limited);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quavix-convert: air.wav: write error: File too large\n");
  EXPECT_EQ(ReadFile(dir_ / "air.wav"), "the old sound");
  // The MIDI file, small, replaced the old one whole.
  EXPECT_EQ(ReadFile(dir_ / "air.mid").substr(0, 4), "MThd");
  // The list is exact, so a temporary file left in the directory would show up as an extra name.
  EXPECT_EQ(Files(), (std::vector<std::string>{"air.mid", "air.wav"}));
}

TEST_F(ShareRun, RemovesAPartlyWrittenFile) {
  if (!kCanLimitFileSize) GTEST_SKIP() << "no file size limit here";
  // Files of at most 4096 bytes: the WAV of this melody is larger.
  RunOptions limited;
  // Here no older files exist and the options come in the opposite order to the test above, so the
  // failure must leave no air.wav at all, and the MIDI file must survive being written first.
  limited.file_size_limit = 4096;
  const Result r = Run({"--midi=air.mid", "--wav=air.wav"}, "1 2 3 4", limited);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quavix-convert: air.wav: write error: File too large\n");
  EXPECT_FALSE(fs::exists(dir_ / "air.wav"));
  // The small MIDI file was written whole.
  EXPECT_EQ(ReadFile(dir_ / "air.mid").substr(0, 4), "MThd");
}

TEST_F(ShareRun, HelpNamesTheOptions) {
  const Result r = Run({"--help"}, "");
  EXPECT_EQ(r.exit_code, 0);
  for (const char* option :
       {"-f, --format=FORMAT", "-t, --tempo=BPM", "--name=NAME", "--wav=FILE", "--midi=FILE"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  // The option names stay the same in French; only the placeholders for their values are
  // translated.
  const Result french = Run({"--help"}, "", kFrenchUtf8);
  for (const char* option : {"--name=NOM", "--wav=FICHIER", "--midi=FICHIER"}) {
    EXPECT_NE(french.out.find(option), std::string::npos) << option;
  }
}

TEST_F(ShareRun, RefusesAnOutputThatIsAnInputOrTheOtherOutput) {
  const std::string tune = "1 2 3";
  WriteFile(dir_ / "air.txt", tune);
  // The directory has to exist for the path ./sub/../x.wav to resolve on POSIX.
  fs::create_directory(dir_ / "sub");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // RunProgram feeds standard input from the file .stdin in the test's directory, so naming it as
  // a target would overwrite the input being read. The last row spells one target in two ways, and
  // x.wav does not exist yet, so neither comparing the strings nor looking up an existing file is
  // enough to find the clash.
  const Case cases[] = {
      {{"--wav=air.txt", "air.txt"}, "air.txt: output file is also an input"},
      {{"--midi=.stdin"}, ".stdin: output file is also an input"},
      {{"--midi=.stdout", "air.txt"}, ".stdout: output file is also standard output"},
      {{"--wav=x.wav", "--midi=x.wav", "air.txt"}, "x.wav and x.wav are the same file"},
      {{"--wav=./sub/../x.wav", "--midi=x.wav", "air.txt"},
       "./sub/../x.wav and x.wav are the same file"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, tune);
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err.rfind("quavix-convert: " + c.message + "\n", 0), 0u) << r.err;
    // Nothing written.
    EXPECT_EQ(ReadFile(dir_ / "air.txt"), tune);
    // RunProgram writes this file anew for each case, so equal contents mean that this run did not
    // touch it. Files() leaves it out of its list, as the next check shows.
    EXPECT_EQ(ReadFile(dir_ / ".stdin"), tune);
    EXPECT_EQ(Files(), (std::vector<std::string>{"air.txt", "sub"}));
  }
}

TEST_F(ShareRun, AMelodyWithoutNotesGivesNoSoundFile) {
  // None of these characters makes a note or a rest: 9 is no note, and 8, # and * have nothing
  // before them to modify. The requested sound cannot be made, hence exit code 1, but the text
  // output still gets its empty line.
  const Result r = Run({"--wav=a.wav", "--midi=a.mid"}, "9 8 # *");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "\n");
  EXPECT_EQ(r.err,
            "quavix-convert: standard input: the melody has no note or rest, no sound file is "
            "written\n");
  EXPECT_EQ(Files(), std::vector<std::string>{});
  // RTTTL: an empty line for each melody without notes, never "name:d=4,o=5,b=125:".
  const Result rtttl = Run({"-l", "-f", "rtttl"}, "1\n\n9\n2");
  EXPECT_EQ(rtttl.exit_code, 0);
  // Four input lines give four output lines: the blank second and the noteless third each stay as
  // an empty line, so line numbers still match. Unlike a missing sound file, this is only reported
  // and the exit code stays 0.
  EXPECT_EQ(rtttl.out, "quavix:d=4,o=5,b=125:c\n\n\nquavix:d=4,o=5,b=125:d\n");
  EXPECT_EQ(rtttl.err,
            "quavix-convert: standard input, line 2: no note or rest, the RTTTL line is left "
            "empty\n"
            "quavix-convert: standard input, line 3: no note or rest, the RTTTL line is left "
            "empty\n");
}

TEST_F(ShareRun, ASoundTooLongForAWavFileIsRefusedBeforeWriting) {
  // 10,500 whole rests at 25 quarters a minute, as long as they last: 28
  // hours, a 4.4 GB file whose 32-bit sizes would wrap. The MIDI file holds
  // it.
  std::string tune = "long:d=1,b=25:";
  // The header sets d=1, so each bare p is a whole rest of 4 × 2.4 s = 9.6 s, and 10500 of them
  // last 100800 s, exactly 28 hours. At 44100 bytes a second, 2^32 bytes last about 97391.5 s,
  // which rounds to the 27:03:12 of the message.
  for (int i = 0; i < 10500; ++i) tune += "p,";
  const std::string message =
      ": the sound would last 28:00:00, longer than the 27:03:12 that a WAV file holds\n";
  const Result r = Run({"--from=rtttl", "--wav=long.wav", "--midi=long.mid"}, tune);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("quavix-convert: long.wav" + message), std::string::npos) << r.err;
  // The refusal concerns the WAV alone: no long.wav is created, not even an empty one, and the
  // MIDI file is still written.
  EXPECT_EQ(Files(), std::vector<std::string>{"long.mid"});
  const Result out = Run({"--from=rtttl", "--wav=-"}, tune);
  EXPECT_EQ(out.exit_code, 1);
  // Not even a header may reach standard output before the length is checked.
  EXPECT_EQ(out.out, "");
  EXPECT_NE(out.err.find("quavix-convert: standard output" + message), std::string::npos)
      << out.err;
  const Result french = Run({"--from=rtttl", "--wav=long.wav"}, tune, kFrenchUtf8);
  EXPECT_NE(french.err.find("quavix-convert: long.wav : le son durerait 28:00:00, plus que les "
                            "27:03:12 que tient un fichier WAV\n"),
            std::string::npos)
      << french.err;
}

TEST_F(ShareRun, AnEmptyFileNameIsABadCommandLine) {
  // The loop variable is a std::string rather than a pointer to characters, so that the + below
  // can join it to other text.
  for (const std::string option : {"--wav", "--midi"}) {
    const Result r = Run({option + "="}, "1 2");
    EXPECT_EQ(r.exit_code, 2) << option;
    EXPECT_EQ(r.out, "") << "nothing converted";
    EXPECT_EQ(r.err.rfind("quavix-convert: option " + option + " needs a file name\n", 0), 0u)
        << r.err;
    EXPECT_NE(r.err.find("quavix-convert --help"), std::string::npos) << r.err;
  }
}

TEST_F(ShareRun, AFileSizeLimitIsAWriteFailureInEveryMode) {
  if (!kCanLimitFileSize) GTEST_SKIP() << "no file size limit here";
  RunOptions limited;
  limited.file_size_limit = 512;
  std::string input;
  // The 300 lines each give a line of several notes, well over the 512 bytes allowed. The limit
  // reaches standard output because a captured run sends it to a file.
  for (int i = 0; i < 300; ++i) input += "1 2 3\n";
  // The first element spells out its type because the type of the whole list is deduced from it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-l"}, {"-l", "-j", "1"}, {"-l", "-f", "rtttl"}, {"--wav=-"}}) {
    const Result r = Run(args, input, limited);
    EXPECT_EQ(r.exit_code, 1) << args.back();
    EXPECT_NE(r.err.find("quavix-convert: standard output: write error: File too large\n"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(ShareRun, WritesTheSoundToStandardOutput) {
  const std::string tune = "1 08 2#*88";
  // These two files are the reference for the runs below. The test stops here if they could not be
  // made, since ReadFile gives an empty string for a missing file and the comparisons would mean
  // nothing.
  ASSERT_EQ(Run({"--wav=air.wav", "--midi=air.mid"}, tune).exit_code, 0);
  const Result wav = Run({"--wav=-"}, tune);
  EXPECT_EQ(wav.exit_code, 0);
  EXPECT_EQ(wav.err, "");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, as
  // EXPECT_EQ would.
  EXPECT_TRUE(wav.out == ReadFile(dir_ / "air.wav")) << "the WAV, and no text";
  const Result midi = Run({"--midi=-", "--wav=other.wav"}, tune);
  EXPECT_EQ(midi.exit_code, 0);
  EXPECT_EQ(midi.out, ReadFile(dir_ / "air.mid"));
  EXPECT_TRUE(ReadFile(dir_ / "other.wav") == ReadFile(dir_ / "air.wav"));
  // Two sounds on one stream could not be told apart, so this is a bad command line and nothing is
  // written to the stream.
  const Result both = Run({"--midi=-", "--wav=-"}, tune);
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_NE(both.err.find("--wav and --midi cannot both write to standard output"),
            std::string::npos);
}

}  // namespace

}  // namespace quavix

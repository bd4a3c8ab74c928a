// libquavix converts as quavix-convert does: for melodies as people keep
// them, in each notation, with phones, tempos, names and transpositions, the
// library's output is what quavix-convert writes (its final line break
// aside), its messages what quavix-convert says, in English and in French,
// and its status quavix-convert's exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/quavix.h"
#include "tests/cli/convert_run.h"

namespace quavix {
namespace {

// One row of the table, read twice: once as the arguments of a quavix-convert run, once as the
// fields of quavix_options. A field left at its default gives no argument and passes null, 0 or
// false to the library, so short rows also hold the two sides to the same defaults. The rows use
// designated initializers, which must follow the order of declaration here. The pointers are not
// owned and have to outlive the tests, as string literals do.
struct Case {
  const char* name;
  std::string input;
  const char* from = nullptr;
  const char* to = nullptr;
  const char* phone = nullptr;
  // 0 stands for no tempo, so a row cannot ask for --tempo=0; transpose works the same way.
  int tempo = 0;
  const char* melody_name = nullptr;
  int transpose = 0;
  bool shift = false;
  const char* locale = "C";
  // The input as a file of this name in the test's directory, not on
  // standard input.
  const char* file = nullptr;
};

// Takes a path from the root of the source tree. The table calls it while GoogleTest sets up the
// parameters, before a fixture exists, so it cannot use dir_.
std::string Example(const char* name) {
  return ReadFile(std::string(QUAVIX_SOURCE_DIR) + "/" + name);
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// WithParamInterface adds GetParam() alone. TestWithParam would bring in a second testing::Test
// beside the one that ConvertRunTest already derives from.
class LibraryTest : public ConvertRunTest, public testing::WithParamInterface<Case> {};

TEST_P(LibraryTest, ConvertsAsQuavixConvert) {
  const Case& c = GetParam();
  std::vector<std::string> args;
  if (c.from != nullptr) args.push_back(std::string("--from=") + c.from);
  if (c.to != nullptr) args.push_back(std::string("--format=") + c.to);
  if (c.phone != nullptr) args.push_back(std::string("--phone=") + c.phone);
  if (c.tempo != 0) args.push_back("--tempo=" + std::to_string(c.tempo));
  if (c.melody_name != nullptr) args.push_back(std::string("--name=") + c.melody_name);
  if (c.transpose != 0) args.push_back("--transpose=" + std::to_string(c.transpose));
  if (c.shift) args.push_back("--fit=shift");
  // The program has to open the file itself, while the library is handed the bytes of c.input
  // below and gets only the name, through options.file. Both know the input by the same bare name,
  // so their messages can be compared as they are.
  if (c.file != nullptr) {
    WriteFile(dir_ / c.file, c.input);
    args.push_back(c.file);
  }
  const Result run = Run(args, c.file != nullptr ? "" : c.input, c.locale);

  // The braces zero the whole struct, so an option that no line below sets is passed as zero and
  // not as garbage.
  quavix_options options{};
  options.from = c.from;
  options.to = c.to;
  options.phone = c.phone;
  options.tempo = c.tempo;
  options.name = c.melody_name;
  options.transpose = c.transpose;
  // Without shift the library is told to fold, but the program gets no --fit at all: the rows
  // expect folding to be its default.
  options.fit = c.shift ? QUAVIX_FIT_SHIFT : QUAVIX_FIT_FOLD;
  options.file = c.file;
  options.language = c.locale;
  // Starts as null so that the assertion after the call can tell whether a result was set. One is
  // expected for failed conversions too, because their messages are read from it.
  quavix_result* result = nullptr;
  const int status = quavix_convert(c.input.data(), c.input.size(), &options, &result);
  ASSERT_NE(result, nullptr);
  size_t size = 0;
  const unsigned char* bytes = quavix_result_output(result, &size);
  // Built from pointer and size because a ringing tone is binary and may hold zero bytes. It is a
  // copy, which lets the comparisons come after the result is freed.
  const std::string output(reinterpret_cast<const char*>(bytes), size);
  std::string messages;
  for (size_t i = 0; i < quavix_result_outcome_count(result); ++i) {
    std::string message = quavix_result_outcome(result, i)->message;
    // Without this an outcome that has nothing to say would still add a line holding only the
    // prefix.
    if (message.empty()) continue;
    // quavix-convert's prefix on each line.
    for (std::size_t at = 0; at != std::string::npos;) {
      // For "a\nb", end is 1 and "a" is added, then at is 2, no line break is found, and substr
      // takes the rest, "b". Setting at to npos then ends the loop. A message that ended in a line
      // break would add one more, empty line.
      const std::size_t end = message.find('\n', at);
      messages += "quavix-convert: " + message.substr(at, end - at) + "\n";
      at = end == std::string::npos ? end : end + 1;
    }
  }
  // Output and messages have been copied into strings by now; bytes must not be read after this.
  quavix_result_free(result);

  // In a ringing tone a last byte of 0x0A would be data and not a line break, so nothing is taken
  // off it.
  const bool binary = c.to != nullptr && std::string(c.to) == "ott";
  std::string expected = run.out;
  // At most one line break is dropped, and only if the two outputs differ, so text that matches to
  // the last byte passes unchanged.
  if (!binary && !expected.empty() && expected.back() == '\n' && output != expected)
    expected.pop_back();
  EXPECT_EQ(output, expected);
  EXPECT_EQ(messages, run.err);
  // Compares success with success, not the two numbers, which are printed if they disagree.
  EXPECT_EQ(status == QUAVIX_OK, run.exit_code == 0) << status << " " << run.exit_code;
  EXPECT_FALSE(run.out.empty() && status == QUAVIX_OK && !output.empty());
}

// The lambda at the end makes .name the last part of the test's name, so names must be unique and
// hold only letters, digits and underscores. The rows around the longest input count on 1 << 18
// copies of the four characters "4c2 " making 1 << 20 characters, 1048576; the final line break
// comes on top, and the row past the limit puts an "8" before it.
INSTANTIATE_TEST_SUITE_P(
    Melodies, LibraryTest,
    testing::Values(
        Case{.name = "Keys", .input = "1 2#8 3*88 0\n"},
        Case{.name = "EliseKeysToRtttl", .input = Example("docs/elise.txt"), .to = "rtttl"},
        // Keys counted as the window counts them, each line break two
        // characters and a letter of UTF-8 one: the longest melody it
        // converts whole, and longer ones cut to it with a warning.
        Case{.name = "LongestKeys", .input = Repeated("1\r\n", 99) + "88\r\n"},
        Case{.name = "KeysPastTheWindow", .input = Repeated("1 2#8 3*88 0\n", 30)},
        Case{.name = "KeysPastTheWindowToRtttl",
             .input = Repeated("1 2#8 3*88 0\n", 30),
             .to = "rtttl",
             .file = "keys.txt"},
        Case{.name = "KeysWithCrLfInFrench",
             .input = Repeated("1 2#8 3*88 0\r\n", 30),
             .to = "rtttl",
             .locale = "fr_FR.UTF-8"},
        Case{.name = "KeysWithLettersPastTheWindow",
             .input = Repeated("\xC3\xA9t\xC3\xA9 1 2 ", 40),
             .to = "imelody"},
        Case{.name = "EliseKeysForAPhone",
             .input = Example("docs/elise.txt"),
             .phone = "nokia-3310",
             .melody_name = "Für Elise, a name too long"},
        Case{.name = "RtttlKeptInRtttl",
             .input = Example("docs/examples/nokia.rtttl"),
             .from = "rtttl",
             .to = "rtttl"},
        Case{.name = "RtttlToSendoInFrench",
             .input = "x:d=16,o=5,b=1000:c,d,1e,c7\n",
             .from = "rtttl",
             .to = "sendo",
             .locale = "fr_FR.UTF-8"},
        Case{.name = "RtttlToImelodyTransposed",
             .input = Example("docs/examples/nokia.rtttl"),
             .from = "rtttl",
             .to = "imelody",
             .tempo = 140,
             .transpose = -5},
        Case{.name = "RtttlToRingingTone",
             .input = Example("docs/examples/nokia.rtttl"),
             .from = "rtttl",
             .to = "ott"},
        Case{.name = "ShiftedByOctaves",
             .input = "tief:d=4,o=4,b=90:c,d,e,f,g,a,b,c5\n",
             .from = "rtttl",
             .to = "alcatel",
             .shift = true},
        Case{.name = "SendoToKeys",
             .input = Example("docs/examples/melody.sendo"),
             .from = "sendo",
             .to = "alcatel"},
        Case{.name = "ComposerKeys",
             .input = Example("docs/examples/composer.keys"),
             .from = "nokia-keys",
             .to = "rtttl"},
        Case{.name = "MidiFile",
             .input = Example("docs/examples/ode.mid"),
             .from = "midi",
             .to = "rtttl",
             .file = "ode.mid"},
        Case{.name = "MidiChordsInFrench",
             .input = Example("tests/cli/midi/chords.mid"),
             .from = "midi",
             .to = "rtttl",
             .locale = "fr_FR.UTF-8"},
        Case{.name = "MidiOfSongs",
             .input = Example("tests/cli/midi/format_2.mid"),
             .from = "midi",
             .to = "rtttl"},
        Case{.name = "ImelodyWithEffects",
             .input = "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nBEAT:2000\r\n"
                      "MELODY:c2ledoffe2vibeon(d2@2)\r\nEND:IMELODY\r\n",
             .from = "imelody",
             .to = "rtttl"},
        Case{.name = "NoNotes", .input = "x:d=4,o=5,b=120:\n", .from = "rtttl", .to = "rtttl"},
        Case{.name = "TempoBrought",
             .input = "x:d=4,o=5,b=2000:c\n",
             .from = "rtttl",
             .to = "rtttl"},
        Case{.name = "BadNoteInFrench",
             .input = "\xC3\xA9t\xC3\xA9:d=4,o=5,b=120:c,d,zz\n",
             .from = "rtttl",
             .to = "rtttl",
             .locale = "fr_FR.UTF-8",
             .file = "ete.rtttl"},
        Case{.name = "CollectionAsOneMelody",
             .input = Example("docs/examples/collection.txt"),
             .from = "rtttl",
             .to = "sendo"},
        // The longest melody that is read, and one character more.
        Case{.name = "LongestInput",
             .input = Repeated("4c2 ", 1 << 18) + "\n",
             .from = "sendo",
             .to = "rtttl"},
        Case{.name = "PastTheLongestInput",
             .input = Repeated("4c2 ", 1 << 18) + "8\n",
             .from = "sendo",
             .to = "rtttl"},
        Case{.name = "LongestInputUnreadable",
             .input = std::string(1 << 20, 'c') + "\n",
             .from = "sendo",
             .to = "rtttl"},
        Case{.name = "FlipperFile",
             .input = "Filetype: Flipper Music Format\nVersion: 0\nBPM: 120\nDuration: 4\n"
                      "Octave: 5\nNotes: C, 8D, E6, 2P, 8C6.\n",
             .from = "flipper",
             .to = "rtttl",
             .locale = "fr_FR.UTF-8"},
        Case{.name = "BadRingingTone", .input = "\x02\x4A\x3A\x51", .from = "ott", .to = "rtttl"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quavix

// Runs the built quavix-convert with --from=sendo, --from=rtttl and
// --format=alcatel, and checks its output, messages, files and exit code, and
// the round trips between the notations.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/melody.h"
#include "melody/session.h"
#include "notation/profile.h"
#include "sound/wav.h"
#include "converter/testing/melody_sample.h"
#include "notation/rtttl.h"
#include "notation/testing/smf.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

// ScratchDirTest supplies dir_, which is also where the program runs, so the tests pass bare file
// names such as "a.txt" in `args` and reach the same files as dir_ / "a.txt".
class ImportRun : public ScratchDirTest {
 protected:
  // Runs quavix-convert inside the test's directory with `input` on standard
  // input and messages in `locale`.
  Result Run(const std::vector<std::string>& args, const std::string& input,
             const std::string& locale = "C") {
    return RunHere(QUAVIX_CONVERT, args, input, locale);
  }
};

// The tail that every Sendo token error shares, line feed included. The tests put the place and
// the quoted token in front of it, so a change to the message's wording is made here once.
constexpr const char kSendoHint[] = "is not a Sendo note or rest (such as 4c2, 2#d3 or 8-)\n";

// Runs the same arguments with and without --from=alcatel and compares the two results. The inputs
// have to be plain keys: text that looks like another notation draws a warning when --from is left
// out, and the two error outputs would then differ.
TEST_F(ImportRun, FromAlcatelChangesNothing) {
  WriteFile(dir_ / "a.txt", "1 2#8 3*88 0\r\n5#*88\n\n9");
  const std::vector<std::vector<std::string>> runs = {
      {"a.txt", "-"},
      {"--lines", "a.txt", "-"},
      {"-f", "rtttl", "--lines", "a.txt"},
      {"--tempo=63", "-f", "rtttl", "-"},
  };
  // `args` is a copy because the option is inserted into it between the two runs.
  for (std::vector<std::string> args : runs) {
    const Result plain = Run(args, "12 0*1");
    args.insert(args.begin(), "--from=alcatel");
    const Result from = Run(args, "12 0*1");
    EXPECT_EQ(from.exit_code, plain.exit_code);
    EXPECT_EQ(from.out, plain.out);
    EXPECT_EQ(from.err, plain.err);
    // Two runs that fail in the same way would satisfy the comparisons above, so the plain one
    // must also succeed.
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
  }
}

TEST_F(ImportRun, ConvertsBetweenTheNotations) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // In keypad text one 8 after a key makes a half note, two make an eighth, and * raises the
  // octave: "1 2#8 3*88 0" is "4c2 2#d2 8e3 4-". What cannot belong to a note is dropped without a
  // message, so "12" gives 1 alone, while "1882" gives 188 and 2. RTTTL's octave 5 is the phones'
  // 2, its "h" is read as b, and "a::c" without settings is a quarter note in octave 6, hence
  // "1*".
  const Case cases[] = {
      {{"-f", "alcatel"}, "1 2#8 3*88 0", "1 2#8 3*88 0\n"},
      {{"--format=alcatel"}, "12 0*1 1882\r\n5#*88x6#*8", "1 0 1 188 2 5#*88 6#*8\n"},
      {{"-f", "alcatel", "--lines"}, "12\n\n0#\n", "1\n\n0\n"},
      {{"--from=sendo", "-f", "alcatel"}, "4c2 2#d2\n8e3 4-", "1 2#8 3*88 0\n"},
      {{"--from=sendo"}, "  4c2\t2#d2\r\n8e3 4-\n", "4c2 2#d2 8e3 4- \n"},
      {{"--from=sendo", "-f", "rtttl", "--name=x"}, "4c2 8#a3 2-", "x:d=4,o=5,b=125:c,8a#6,2p\n"},
      {{"--from=rtttl", "-f", "alcatel"}, "a:d=8,o=5,b=160:c,2d#6,4p,h", "188 2#*8 0 788\n"},
      {{"--from=rtttl"}, "A:D=8,O=5:c,2d#6,4p,h", "8c2 2#d3 4- 8b2 \n"},
      {{"--from=rtttl", "--lines", "-f", "alcatel"}, "a::c\r\n\nb:o=5:e,f#\n", "1*\n\n3 4#\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
  }
}

// Covers both shapes of output. When files are read whole, a bad one leaves no line at all: three
// inputs here give two lines. With --lines a bad line leaves an empty one, so that output lines
// keep the numbers of the input lines.
TEST_F(ImportRun, ABadMelodyGivesNoLineAndTheOthersAreConverted) {
  WriteFile(dir_ / "good.txt", "4c2 4d2");
  WriteFile(dir_ / "bad.txt", "4c2\n  4d2 4h2\n");
  Result r = Run({"--from=sendo", "good.txt", "bad.txt", "-"}, "8-");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "4c2 4d2 \n8- \n");
  EXPECT_EQ(r.err, std::string("quavix-convert: bad.txt, line 2, column 7: \"4h2\" ") + kSendoHint);

  // Five lines in, five out: the second and fourth are bad and the third is empty, and all three
  // come out empty. In the quoted token a byte that is not valid text is shown as \xE9, and the
  // backslash itself as \x5C, so the two cannot be confused.
  r = Run({"--from=sendo", "--lines", "-f", "alcatel"}, "4c2\n4C2 4d2\n\n8- 4\xE9\\\n2#g3");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "1\n\n\n\n5#*8\n");
  EXPECT_EQ(r.err, std::string("quavix-convert: standard input, line 2, column 1: \"4C2\" ") +
                       kSendoHint + "quavix-convert: standard input, line 4, column 4: " +
                       "\"4\\xE9\\x5C\" " + kSendoHint);

  // Seven lines, of which the first and fifth convert. One comma at the end, as in "d::d,", is
  // accepted; the second comma of "c,," is an error. Its column counts 60 letters, two colons, the
  // c and the first comma, which puts it at 65.
  r = Run({"--from=rtttl", "--lines"},
          "a::c\nno colons\nb:d=3:c\nc::c,8x#\nd::d,\n  ,e\n" + std::string(60, 'z') + "::c,,");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "4c3 \n\n\n\n4d3 \n\n\n");
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 2, column 1: \"no colons\" is not an RTTTL "
            "melody (NAME:d=4,o=5,b=125:NOTES)\n"
            "quavix-convert: standard input, line 3, column 3: \"d=3\" is not an RTTTL setting "
            "(d=1, 2, 4, 8, 16, 32, 64 or 128, o=0 to 9, b=tempo)\n"
            "quavix-convert: standard input, line 4, column 6: \"8x#\" is not an RTTTL note (such "
            "as 8c#6, 4.p or 2h)\n"
            "quavix-convert: standard input, line 6, column 3: \",e\" is not an RTTTL melody "
            "(NAME:d=4,o=5,b=125:NOTES)\n"
            "quavix-convert: standard input, line 7, column 65: \",\" is not an RTTTL note (such "
            "as 8c#6, 4.p or 2h)\n");

  // Nothing to play: no sound file.
  r = Run({"--from=rtttl", "--wav=a.wav", "--midi=a.mid"}, "a::c,9");
  // The c before the bad 9 is a good note, but one error discards the whole melody, so neither
  // sound file is made with just that note in it.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.mid"));
}

// Checks that the column in a message counts letters and not bytes. In the first case the x is the
// 14th byte but the 11th character, since each of the three letters before it takes two bytes.
TEST_F(ImportRun, ColumnsAreCountedInCharacters) {
  struct Case {
    std::string locale;
    std::string input;
    std::string err;
  };
  // Some literals are split right after \xE9 because a hexadecimal escape takes in every
  // hexadecimal digit that follows it, and the next letter of the word, e, is one.
  const Case cases[] = {
      // Three letters of two bytes each before the note.
      {"C", "\xC3\xA9\xC3\xA9\xC3\xA9:d=4:c,x",
       "quavix-convert: standard input, line 1, column 11: \"x\" is not an RTTTL note (such as "
       "8c#6, 4.p or 2h)\n"},
      {kFrenchLatin1, "\xE9\xE9\xE9:d=4:c,x",
       "quavix-convert: entr\xE9"
       "e standard, ligne 1, colonne 11 : \xAB x \xBB n'est pas une "
       "note RTTTL (comme 8c#6, 4.p ou 2h)\n"},
      // On a later line, counted from that line's start.
      {"C", "a::c\n\xC3\xA9:d=4:c,x",
       "quavix-convert: standard input, line 2, column 9: \"x\" is not an RTTTL note (such as "
       "8c#6, 4.p or 2h)\n"},
  };
  // The Latin-1 case holds bytes that are not valid UTF-8, so it makes sense only where the locale
  // decides how input is decoded.
  for (const Case& c : cases) {
    // Where inputs are always UTF-8, the single-byte locale has no say.
    if (c.locale == kFrenchLatin1 && !kLocaleChoosesCharset) continue;
    const Result r = Run({"--from=rtttl", "--lines"}, c.input, c.locale);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err) << c.locale << " " << c.input;
  }
}

// A note runs up to the next comma, so without --lines the last note of the first melody swallows
// the line feed and the start of the second: "f#6\x0ANokia:d=4". The hint about --lines follows
// that error, and its absence is checked below for a single melody that ends in a line feed.
TEST_F(ImportRun, ACollectionReadAsOneMelodyAsksForLines) {
  const std::string collection =
      "Simpsons:d=4,o=5,b=160:c.6,e6,f#6\nNokia:d=4,o=5,b=225:8e6,8d6,f#\n";
  Result r = Run({"--from=rtttl"}, collection);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1, column 31: \"f#6\\x0ANokia:d=4\" is not an "
            "RTTTL note (such as 8c#6, 4.p or 2h)\n"
            "quavix-convert: standard input holds an RTTTL melody on each line: did you mean "
            "--lines?\n");
  // The same text converts with the option that the hint names. The phones have no dotted notes,
  // so the c.6 comes out as a plain 4c3.
  r = Run({"--from=rtttl", "--lines"}, collection);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "4c3 4e3 4#f3 \n8e3 8d3 4#f2 \n");
  // One melody with a bad note says nothing of --lines.
  r = Run({"--from=rtttl"}, "a:d=4:c,x\n");
  EXPECT_EQ(r.err.find("--lines"), std::string::npos) << r.err;
}

// Lines that end in a CR alone are lines, as the readers count them in
// their messages: the same result as with LF, whatever falls at the end of
// a block read, and no hint about --lines when it is given.
TEST_F(ImportRun, ACrAloneEndsALine) {
  Result r = Run({"--from=rtttl", "--lines"}, "a:d=4,o=5,b=120:c,d\rb:d=4,o=5,b=120:e,f\r");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "4c2 4d2 \n4e2 4f2 \n");
  // Two CRs in a row are two line ends with an empty line between them, but CR LF is one. That
  // makes four lines, with the bad note on the third; counting CR LF twice would add an empty line
  // to the output.
  r = Run({"--from=rtttl", "--lines"}, "a::c\r\rb::x\r\nc::e");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "4c3 \n\n\n4e3 \n");
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 3, column 4: \"x\" is not an RTTTL note (such "
            "as 8c#6, 4.p or 2h)\n");
  // Line breaks of every kind on both sides of the end of each block.
  std::string lf, mixed;
  // Builds the same lines twice, once ended by LF alone and once by CR, CR LF and LF in turn.
  // Their lengths vary with i % 97, so the line ends fall at changing offsets, and one line in 50
  // is bad, so line numbers in the messages are compared as well as notes.
  for (int i = 0; lf.size() < 700'000; ++i) {
    std::string line = "t" + std::to_string(i) + ":d=8:";
    for (int n = i % 97; n > 0; --n) line += "c,";
    line += i % 50 == 7 ? "x" : "e";
    const char* const ends[] = {"\r", "\r\n", "\n"};
    lf += line + "\n";
    mixed += line + ends[i % 3];
  }
  // Lengthening the first line by 0, 1 or 3 bytes moves everything after it, which puts different
  // bytes at the end of a block, among them the CR and the LF of one pair.
  for (const std::size_t shift : {0, 1, 3}) {
    // A first line that moves the ends of the blocks.
    const std::string first = "s::" + std::string(shift, 'e') + "\n";
    const Result want = Run({"--from=rtttl", "--lines", "-f", "alcatel"}, first + lf);
    const Result got = Run({"--from=rtttl", "--lines", "-f", "alcatel"}, first + mixed);
    EXPECT_EQ(want.exit_code, 1);
    // Proves that the messages carry line numbers before the two runs are compared. The first bad
    // line is the one of i = 7, the eighth that the loop makes, and the line put in front makes it
    // the ninth.
    EXPECT_NE(want.err.find("line 9, column"), std::string::npos) << want.err.substr(0, 200);
    EXPECT_EQ(got.exit_code, 1);
    // EXPECT_EQ would print both strings on a failure, and they run to hundreds of kilobytes; this
    // form prints the shift alone.
    EXPECT_TRUE(got.out == want.out) << shift;
    EXPECT_TRUE(got.err == want.err) << shift;
  }
}

// A quoted token is cut after 40 characters and the dots stand inside the quotes. The column is
// still that of the token's start: four characters come before it, so 5.
TEST_F(ImportRun, ALongBadTokenIsShownCut) {
  const Result r = Run({"--from=sendo"}, "4c2 " + std::string(100, 'x'));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quavix-convert: standard input, line 1, column 5: \"" + std::string(40, 'x') +
                       "...\" " + kSendoHint);
}

TEST_F(ImportRun, ReadsAMelodyOfAMebibyteAndNoMore) {
  // 262,144 tokens of 4 characters: 1 MiB, all that is read of a melody.
  std::string sendo;
  while (sendo.size() < (1u << 20)) sendo += "4c2 ";
  // The first line is exactly at the limit and converts; the second is three characters over it,
  // 1,048,579, and leaves an empty line. The blank after the last note counts towards the length.
  const Result r =
      Run({"--from=sendo", "--lines", "-f", "alcatel"}, sendo + "\n" + sendo + "4d2\n");
  EXPECT_EQ(r.exit_code, 1);
  // What the first line must give: 262,144 keys with a blank between neighbours, that is 2 *
  // 262,144 - 1 = 524,287 characters, the number in the warning. The text is written whole all the
  // same; the warning is about what the window would take.
  std::string keypad = "1";
  while (keypad.size() < (1u << 19) - 1) keypad += " 1";
  EXPECT_TRUE(r.out == keypad + "\n\n") << r.out.size();
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1: keypad text of 524287 characters; the window "
            "converts only its first 299\n"
            "quavix-convert: standard input, line 2: melody of 1048579 characters, more than the "
            "1048576 that are read\n");
}

TEST_F(ImportRun, AWholeInputOfAMebibyteEndsWithAnyLineBreak) {
  std::string sendo;
  while (sendo.size() < (1u << 20)) sendo += "4c2 ";
  // The line break that ends the input is not counted: LF, CR LF or CR.
  for (const std::string end : {"", "\n", "\r\n", "\r"}) {
    // Sendo text in its own form comes back unchanged with a line feed added, hence the size plus
    // one. The tokens in `sendo` already end in a blank, as the program writes them.
    const Result r = Run({"--from=sendo"}, sendo + end);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.size(), sendo.size() + 1);
  }
  // One line break at the end is free and a second is not: the melody is then 1,048,577
  // characters, one over.
  const Result r = Run({"--from=sendo"}, sendo + "\n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1: melody of 1048577 characters, more than the "
            "1048576 that are read\n");
}

// The limit is on the characters read, not on the notes. The same mebibyte holds 262,144 notes as
// screen text of four characters each, but 524,288 as keys of two, and both must pass.
TEST_F(ImportRun, ReadsAComposerMelodyOfAMebibyteAndNoMore) {
  // 1 MiB of screen text, and of keys, all that is read of a melody.
  std::string screen;
  while (screen.size() < (1u << 20)) screen += "4c1 ";
  std::string keys;
  while (keys.size() < (1u << 20)) keys += "1 ";
  for (const auto& [from, text] : {std::pair<std::string, std::string>{"nokia", screen},
                                   std::pair<std::string, std::string>{"nokia-keys", keys}}) {
    SCOPED_TRACE(from);
    const Result r = Run({"--from=" + from, "--lines", "-f", "nokia"}, text + "\n" + text + "1\n");
    EXPECT_EQ(r.exit_code, 1);
    // Screen text is written with blanks between the notes and none at the end, so n notes take 4n
    // - 1 characters. For the keys that is 2,097,151, about twice the input: the limit does not
    // apply to what is written.
    std::string written = "4c1";
    while (written.size() < (text.size() / (from == "nokia" ? 4 : 2)) * 4 - 1) written += " 4c1";
    EXPECT_TRUE(r.out == written + "\n\n") << r.out.size();
    EXPECT_EQ(r.err, "quavix-convert: standard input, line 2: melody of " +
                         std::to_string(text.size() + 1) +
                         " characters, more than the 1048576 that are read\n");
  }
}

// One input that meets each kind of change. Both c and 32f go up an octave and become eighths, 1d.
// loses its dot, becomes a half note and goes up, e7 goes down and becomes an eighth, and 8p.
// loses its dot. A note is counted under each change made to it, so five notes and rests give ten.
TEST_F(ImportRun, SaysHowAMelodyWasChangedForThePhones) {
  Result r = Run({"--from=rtttl", "-f", "alcatel"}, "a:d=16,o=4:c,1d.,e7,8p.,32f");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "188 28 3*88 088 488\n");
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1: 1 whole note played as a half note, 3 "
            "sixteenth or thirty-second notes played as eighth notes, 2 dotted notes shortened, 3 "
            "notes raised by an octave, 1 note lowered by an octave\n");

  // The rest has no octave and is not counted, so the four items of the second line give three
  // lowered notes. The first line fits as it is and draws no message.
  r = Run({"--from=rtttl", "--lines"}, "a::c\nb:o=7:c,d,e,p\n", kFrenchUtf8);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "4c3 \n4c3 4d3 4e3 4- \n");
  EXPECT_EQ(r.err, "quavix-convert: entrée standard, ligne 2 : 3 notes descendues d'une octave\n");

  // A keypad text that the window would cut.
  std::string rtttl = "long:d=8,o=6:c#";
  // Each note becomes "1#*88", five characters. Sixty of them with 59 blanks make the 359 of the
  // warning, and the line feed brings the output to 60 * 6.
  for (int k = 1; k < 60; ++k) rtttl += ",c#";
  r = Run({"--from=rtttl", "-f", "alcatel"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.size(), 60 * 6);
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1: keypad text of 359 characters; the window "
            "converts only its first 299\n");
}

// The RTTTL written here starts from d=4 and o=5 whatever the input had, so the notes are
// respelled: under d=8,o=6 an "f5" becomes "8f" and a "2f" becomes "2f6".
TEST_F(ImportRun, KeepsTheRtttlNameAndTempoUnlessTold) {
  const std::string wars = "Star Wars:d=8,o=6,b=180:f5,f5,f5,2a#5,2f";
  WriteFile(dir_ / "air.txt", ":d=8:c");
  WriteFile(dir_ / "slow.txt", "Slow:b=20:c");
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  // A name comes from --name, else from the melody, else from the file: ":d=8:c" in air.txt is
  // called air. Tempo 20 is brought up to 25 with a warning, but without one when the output has
  // no place for a tempo. An explicit name replaces the one that would have been respelled, so its
  // warning goes too.
  const Case cases[] = {
      {{"-f", "rtttl"},
       "StarWars:d=4,o=5,b=180:8f,8f,8f,2a#,2f6\n",
       "quavix-convert: standard input, line 1: name \"Star Wars\" written as \"StarWars\", as the "
       "output notation writes names\n"},
      {{"-f", "rtttl", "--tempo=100", "--name=sw"}, "sw:d=4,o=5,b=100:8f,8f,8f,2a#,2f6\n", ""},
      {{"-f", "rtttl", "air.txt"}, "air:d=4,o=5,b=63:8c6\n", ""},
      {{"-f", "rtttl", "slow.txt"},
       "Slow:d=4,o=5,b=25:c6\n",
       "quavix-convert: slow.txt, line 1: tempo b=20 outside 25 to 900, 25 used\n"},
      // The tempo has no place in the keypad and Sendo notations.
      {{"slow.txt", "-"}, "4c3 \n8f2 8f2 8f2 2#a2 2f3 \n", ""},
      {{"-f", "alcatel", "-"}, "488 488 488 6#8 4*8\n", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Needed because a .txt file and standard input are otherwise read as keypad keys.
    args.insert(args.begin(), "--from=rtttl");
    // `wars` is offered on standard input in each case, but the program reads it only when no file
    // is named or when "-" is.
    const Result r = Run(args, wars);
    EXPECT_EQ(r.exit_code, 0) << c.out;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }

  // The MIDI file's tempo: 60,000,000 / 180 microseconds a quarter, or the
  // tempo asked for.
  ASSERT_EQ(Run({"--from=rtttl", "--midi=a.mid"}, wars).exit_code, 0);
  // FF 51 03 opens a MIDI tempo event, whose three bytes are the microseconds of a quarter note,
  // high byte first: 60,000,000 / 180 = 333,333 = 0x051615.
  EXPECT_NE(ReadFile(dir_ / "a.mid").find("\xFF\x51\x03\x05\x16\x15"), std::string::npos);
  ASSERT_EQ(Run({"--from=rtttl", "--midi=b.mid", "--tempo=100"}, wars).exit_code, 0);
  // At the tempo asked for, 60,000,000 / 100 = 600,000 = 0x0927C0.
  EXPECT_NE(ReadFile(dir_ / "b.mid").find("\xFF\x51\x03\x09\x27\xC0"), std::string::npos);
}

// The warning that keys read by default are plainly in another notation.
std::string LooksLike(const std::string& where, const std::string& what, const std::string& from) {
  // `where` holds the input's name and its line, and `from` the whole option text, which names two
  // options when the text fits two notations.
  return "quavix-convert: " + where + ": read as Alcatel keypad keys, but this looks like " + what +
         ": give " + from + " to read it so\n";
}

// The warning is advice and nothing more: the input is still read as keys, and the output and exit
// code must equal those of a run that asks for --from=alcatel, which says nothing.
TEST_F(ImportRun, SaysWhichNotationKeysPlainlyAreAndConvertsThemAsBefore) {
  // gammu's ringing tone of a two-note RTTTL melody.
  const std::string ott("\x02\x4A\x3A\x51\xD1\xD5\xB9\x94\x04\x0A\x0A\x96\x47\x11\x61\x36\x00\x00",
                        18);
  // A MIDI file with a track name that reads as keys.
  const std::string midi =
      Smf(1, 96, {Bytes({0x00, 0xFF, 0x03, 9}) + "Ode 3 3 4" + NoteEvents(1, {{64, 0, 96}})});
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string warning;
  };
  const Case cases[] = {
      {{},
       "Nokia:d=4,o=5,b=225:8e6,8d6,f#",
       LooksLike("standard input, line 1", "RTTTL", "--from=rtttl")},
      {{"--lines"},
       "\n \nBEGIN:IMELODY\r\nVERSION:1.2\r\n",
       LooksLike("standard input, line 3", "iMelody", "--from=imelody")},
      {{"-f", "rtttl"},
       ott,
       LooksLike("standard input, line 1", "a Smart Messaging ringing tone", "--from=ott")},
      {{"-f", "rtttl"}, midi, LooksLike("standard input, line 1", "a MIDI file", "--from=midi")},
      {{},
       "Filetype: Flipper Music Format\nVersion: 0\nBPM: 120\nDuration: 4\nOctave: 5\n"
       "Notes: C, D",
       LooksLike("standard input, line 1", "a Flipper Zero music file", "--from=flipper")},
      {{}, midi, LooksLike("standard input, line 1", "a MIDI file", "--from=midi")},
      {{"-f", "alcatel"},
       "16b1 16c2 8.#a3",
       LooksLike("standard input, line 1", "Nokia Composer screen text", "--from=nokia")},
      {{},
       "788 6(longer) (hold 1)",
       LooksLike("standard input, line 1", "Nokia Composer keys", "--from=nokia-keys")},
      {{"--wav=air.wav"},
       "4c2 8#e3 4- ",
       LooksLike("standard input, line 1", "Sendo text", "--from=sendo")},
      {{},
       "4c2 8e3 4- ",
       LooksLike("standard input, line 1", "Sendo text or Nokia Composer screen text",
                 "--from=sendo or --from=nokia")},
      // Keys, or what could be mistyped keys: nothing to say.
      {{}, "1 2#8 3*88 0", ""},
      {{"--lines"}, "1 2\n4c2 8e3\n", ""},
      {{}, "a:b:c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--from=alcatel");
    const Result as_before = Run(args, c.input);
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, as_before.exit_code);
    EXPECT_EQ(r.out, as_before.out);
    // With the explicit run silent and the outputs equal, the warning is the one difference that
    // naming the notation makes.
    EXPECT_EQ(as_before.err, "");
    EXPECT_EQ(r.err, c.warning);
  }
}

// The 50,000 lines of each collection all look like RTTTL, yet one warning per input is expected,
// naming its first line. The order is that of the arguments, whichever thread finishes first, and
// keys.txt draws none.
TEST_F(ImportRun, WarnsOncePerInputOnEveryThread) {
  std::string collection;
  for (int i = 0; i < 50000; ++i) collection += "tune" + std::to_string(i) + ":d=4:c,d,e\n";
  WriteFile(dir_ / "tunes.txt", collection);
  WriteFile(dir_ / "keys.txt", "1 2 3\n");
  // The expected text is the same for one job and for four, so neither the output nor the messages
  // may depend on how the work is shared out.
  for (const char* jobs : {"1", "4"}) {
    const Result as_before =
        Run({"--from=alcatel", "-l", "-j", jobs, "keys.txt", "tunes.txt", "-"}, collection);
    const Result r = Run({"-l", "-j", jobs, "keys.txt", "tunes.txt", "-"}, collection);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, as_before.out);
    EXPECT_EQ(r.err, LooksLike("tunes.txt, line 1", "RTTTL", "--from=rtttl") +
                         LooksLike("standard input, line 1", "RTTTL", "--from=rtttl"));
  }
  // In the user's language.
  const Result fr = Run({"tunes.txt"}, "", kFrenchUtf8);
  EXPECT_NE(fr.err.find("--from=rtttl"), std::string::npos);
  // Checks that the English words are gone and the option is still there, without tying the test
  // to the wording of the translation.
  EXPECT_EQ(fr.err.find("looks like"), std::string::npos) << fr.err;
}

TEST_F(ImportRun, ReadsAndWritesTheNokiaComposer) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // Composer keys carry their state along: 8 halves the length, 9 doubles it, * goes up an octave
  // and from the third back to the first, and later notes keep both. "788 1* 7** 0" is therefore a
  // sixteenth b1, c2, b1 and a sixteenth rest. Writing keys turns this round: from 16#f3 to 8e3
  // takes one 9, "39". The Composer's octave 1 is the phones' 2, so "4c2" in Sendo text is "4c1"
  // here.
  const Case cases[] = {
      {{"--from=rtttl", "-f", "nokia"}, "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#", "8e2 8d2 4#f1 4#g1\n"},
      {{"--from=nokia-keys", "-f", "nokia"}, "788 1* 7** 0", "16b1 16c2 16b1 16-\n"},
      {{"--from=nokia", "-f", "nokia-keys"},
       "16#f3 16#f3 8e3 16d3 8#c3 16h2 4a2",
       "4#**88 4# 39 28 1#9 7**8 699\n"},
      {{"--from=nokia-keys", "-f", "rtttl"},
       "(hold 6)9 6(longer)* h6",
       "quavix:d=4,o=5,b=125:2a.,2a6.,2a6.\n"},
      {{"--from=nokia", "-f", "rtttl", "--name=x"},
       "16b1 8.#c3 1-",
       "x:d=4,o=5,b=125:16b,8c#7.,1p\n"},
      {{"--from=nokia", "-f", "alcatel"}, "4c1 8#d2 2-", "1 2#*88 08\n"},
      {{"--from=sendo", "-f", "nokia"}, "4c2 2#d2 8e3 4-", "4c1 2#d1 8e2 4-\n"},
      {{"-f", "nokia-keys"}, "1 2#8 3*88 0", "1 2#9 3*88 09\n"},
      {{"--from=nokia", "--lines"}, "4c1\n\n8d2 2e3\n", "4c2 \n\n8d3 2e3 \n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
  }
}

// Separates two outcomes: notes that the output cannot hold are changed with a warning, while text
// that cannot be read is refused with its line and column. The Composer's third octave lies above
// the phones' range, so 4c3 is lowered by an octave and still reads 4c3.
TEST_F(ImportRun, SaysWhatTheComposerCannotHoldAndWhatItDoesNotRead) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      // Into the phones' notations, the Composer's notes fitted to them.
      {{"--from=nokia"},
       "16c1 4c3",
       "8c2 4c3 \n",
       "quavix-convert: standard input, line 1: 1 sixteenth or thirty-second note played as an "
       "eighth note, 1 note lowered by an octave\n"},
      // From RTTTL, what the Composer has not.
      {{"--from=rtttl", "-f", "nokia"},
       "a:d=4,o=4:c,c7",
       "4c1 4c3\n",
       "quavix-convert: standard input, line 1: 1 note raised by an octave\n"},
      {{"--from=nokia", "-f", "nokia-keys"},
       "4c1 4x1",
       "",
       "quavix-convert: standard input, line 1, column 5: \"4x1\" is not a Nokia Composer note or "
       "rest (such as 4c1, 8.#a2 or 16-)\n"},
      {{"--from=nokia-keys"},
       "788\n1 7#",
       "",
       "quavix-convert: standard input, line 2, column 3: \"7#\" are not keys the Nokia Composer "
       "takes (such as 788, 1* or 4#9: lengths from 1 to 32, no # on 0, 3 or 7)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Result r = Run(c.args, c.input);
    // Works because an output is empty here exactly where the input was refused; a changed note
    // still counts as success.
    EXPECT_EQ(r.exit_code, c.out.empty() ? 1 : 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ImportRun, ReadsAndWritesFlipperZeroMusicFiles) {
  const std::string rtttl = "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a";
  const std::string fmf =
      "Filetype: Flipper Music Format\nVersion: 0\nBPM: 225\nDuration: 4\nOctave: 5\n"
      "Notes: 8E6, 8D6, F#, G#, 8C#6, 8B, D, E, 8B, 8A, C#, E, 2A\n";
  Result r = Run({"--from=rtttl", "-f", "flipper"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, fmf);
  EXPECT_EQ(r.err, "");
  // By the extension of -o, and read back under the file's name.
  r = Run({"--from=rtttl", "-o", "nokia.fmf"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "nokia.fmf"), fmf);
  r = Run({"--from=flipper", "-f", "rtttl", "nokia.fmf"}, "");
  // The file written has no line for a title, so the melody takes its name from nokia.fmf, in
  // lower case, and the rest of the RTTTL text returns unchanged.
  EXPECT_EQ(r.out, "nokia" + rtttl.substr(5) + "\n");
  EXPECT_EQ(r.err, "");
  // Its octave 0 means the default one in a note: such a note is written an
  // octave up, with the fit's warning.
  WriteFile(dir_ / "low.fmf",
            "Filetype: Flipper Music Format\nVersion: 0\nBPM: 120\nDuration: 8\nOctave: 0\n"
            "Notes: c, d1, 4e2\n");
  // The default octave is moved as well as the note. The c in octave 0 goes up to 1, and with
  // "Octave: 1" in the header both it and d1 are written without a number, while the e keeps its
  // 2.
  r = Run({"--from=flipper", "-f", "flipper", "low.fmf"}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "Filetype: Flipper Music Format\nVersion: 0\nBPM: 120\nDuration: 8\nOctave: 1\n"
            "Notes: C, D, 4E2\n");
  EXPECT_EQ(r.err, "quavix-convert: low.fmf, line 6, column 8: 1 note raised by an octave\n");
  // What the player would read otherwise is refused with its place.
  WriteFile(dir_ / "dot.fmf",
            "Filetype: Flipper Music Format\nVersion: 0\nBPM: 120\nDuration: 8\nOctave: 5\n"
            "Notes: e, 8c.6, d\n");
  for (const bool check : {false, true}) {
    r = Run(check ? std::vector<std::string>{"--from=flipper", "--check", "dot.fmf"}
                  : std::vector<std::string>{"--from=flipper", "dot.fmf"},
            "");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    // --check says it as compilers do.
    const std::string why =
        "\"6\" follows a note and the Flipper Zero's player skips it (a comma left out, or a dot "
        "before the octave: 8C6. plays as written)\n";
    EXPECT_EQ(r.err, check ? "dot.fmf:6:14: error: " + why
                           : "quavix-convert: dot.fmf, line 6, column 14: " + why);
  }
}

TEST_F(ImportRun, WritesArduinoSketches) {
  const std::string rtttl = "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a";
  Result r = Run({"--from=rtttl", "-f", "arduino"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("const int buzzerPin = 8;\nconst unsigned long tempo = 225;\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  Nokia\n"), std::string::npos);
  // QUAVIX_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_NE(r.out.find("Made by Quavix " QUAVIX_VERSION "."), std::string::npos);
  // By the extension of -o, on the pin of --pin; by the phone.
  r = Run({"--from=rtttl", "-o", "nokia.ino", "--pin=0"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(ReadFile(dir_ / "nokia.ino").find("const int buzzerPin = 0;"), std::string::npos);
  // Choosing the phone alone must give the same sketch, byte for byte, as naming the format.
  EXPECT_EQ(Run({"--from=rtttl", "--phone=arduino-uno"}, rtttl).out,
            Run({"--from=rtttl", "-f", "arduino"}, rtttl).out);
  // Above NOTE_DS8, brought down by an octave with the fit's warning.
  r = Run({"--from=rtttl", "-f", "arduino", "--octave=1"}, "x:d=4,o=7,b=100:c,d#,e");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("NOTE_C8, NOTE_DS8, NOTE_E7"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "quavix-convert: standard input, line 1: 1 note lowered by an octave\n");
  // Below NOTE_B0, brought up.
  r = Run({"--from=rtttl", "-f", "arduino"}, "x:d=4,o=0,b=100:a#,b");
  EXPECT_NE(r.out.find("NOTE_AS1, NOTE_B0\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "quavix-convert: standard input, line 1: 1 note raised by an octave\n");
  // --pin where no sketch is written, or out of range.
  struct Bad {
    std::vector<std::string> args;
    std::string locale;
    std::string message;
  };
  const Bad bad[] = {
      {{"--pin=3"}, "C", "quavix-convert: --pin is for Arduino sketches: give --format=arduino\n"},
      {{"-f", "arduino", "--pin=100"},
       "C",
       "quavix-convert: invalid pin '100': a whole number from 0 to 99 is expected\n"},
      {{"-f", "arduino", "--pin=x"},
       kFrenchUtf8,
       "quavix-convert: broche invalide \xC2\xAB x \xC2\xBB : un nombre entier de 0 \xC3\xA0 99 "
       "est attendu\n"},
  };
  for (const Bad& b : bad) {
    r = Run(b.args, "1", b.locale);
    // Bad options end the run with 2, before any melody is converted; a melody that cannot be read
    // gives 1. The usage lines that may follow are left out by comparing the first line alone.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), b.message);
  }
}

// The G-code read back: its tones are the melody's frequencies, and its
// milliseconds add up to the length of the WAV of the same melody.
TEST_F(ImportRun, WritesGcodeThatLastsAsTheWav) {
  // The slow melody makes notes longer than one command may last: its first, a dotted whole note
  // at tempo 25, takes 6 * 2.4 = 14.4 seconds and needs at least three commands of up to 5,000 ms.
  const char* const melodies[] = {
      "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a",
      "Elise:d=16,o=5,b=125:e6,d#6,e6,d#6,e6,b,d6,c6,8a.,p,c,e,a,8b.,p,e,g#,b,8c6.",
      "Slow:d=1,o=4,b=25:c.,p,2.b7,32c#",
      "Fast:d=32,o=6,b=900:c,p,d,e,f,g,a,b",
  };
  for (const char* rtttl : melodies) {
    SCOPED_TRACE(rtttl);
    const Result r = Run({"--from=rtttl", "-o", "x.gcode", "--wav=x.wav"}, rtttl);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::istringstream gcode(ReadFile(dir_ / "x.gcode"));
    std::string line;
    // The first line is a comment that opens with the melody's name. It is taken off here, so that
    // the loop below can require an M300 command on each line left.
    std::getline(gcode, line);
    EXPECT_EQ(line.substr(0, line.find(':')),
              "; " + std::string(rtttl).substr(0, std::string(rtttl).find(':')));
    std::vector<long> hertz;
    long long ms = 0;
    for (; std::getline(gcode, line);) {
      long s = -1, p = -1;
      ASSERT_EQ(std::sscanf(line.c_str(), "M300 S%ld P%ld", &s, &p), 2) << line;
      EXPECT_GT(p, 0);
      EXPECT_LE(p, 5000);
      hertz.push_back(s);
      ms += p;
    }
    const std::string wav = ReadFile(dir_ / "x.wav");
    ASSERT_GE(wav.size(), 44u);
    const auto data = static_cast<long long>(wav.size() - 44);
    // The WAV has a 44-byte header, then two bytes a sample at 22,050 samples a second. Adding
    // half the divisor rounds to the nearest millisecond: 44,100 bytes are 22,050 samples, or
    // 1,000 ms. The sum has to match exactly, so rounding errors of single notes may not pile up.
    EXPECT_EQ(ms, (data / 2 * 1000 + 22050 / 2) / 22050);
    // A tone for each note, a silence for each rest.
    const TuneRead read = ReadRtttl(rtttl);
    std::vector<long> expected;
    for (const Note& note : read.tune.notes) {
      const long s = note.rest ? 0 : std::lround(FrequencyHz(note));
      // Neighbours of equal pitch are merged here and again in `heard`, because a long note is
      // spread over several commands of the same frequency. A repeated note merges in the same way
      // on both sides. A rest counts as 0 Hz, the S0 of a silent command.
      if (expected.empty() || expected.back() != s) expected.push_back(s);
    }
    std::vector<long> heard;
    for (long s : hertz) {
      if (heard.empty() || heard.back() != s) heard.push_back(s);
    }
    EXPECT_EQ(heard, expected);
  }
}

// A sketch, a Flipper Zero file, G-code or an iMelody object is one file for
// one melody: a second one written after it would be a second sketch, a
// second header the player stops at. Refused, as bytes and sounds are.
TEST_F(ImportRun, AFileOfOneMelodyTakesNeitherLinesNorSeveralInputs) {
  WriteFile(dir_ / "a.rtttl", "a:d=4,o=5,b=120:c,d\n");
  WriteFile(dir_ / "b.rtttl", "b:d=4,o=5,b=120:e\n");
  const std::string lines = "a:d=4,o=5,b=120:c,d\nb:d=4,o=5,b=120:e\n";
  const std::string usage =
      "Usage: quavix-convert [OPTION]... [FILE]...\n"
      "Try 'quavix-convert --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    const char* locale = "C";
  };
  // The refusal names the notation finally chosen, whichever option chose it. In the case with
  // both a phone and -o, the extension wins: marlin with x.imy is refused as imelody.
  const Case cases[] = {
      {{"--from=rtttl", "--lines", "-f", "arduino"}, "arduino holds a single melody"},
      {{"--from=rtttl", "--lines", "-f", "gcode"}, "gcode holds a single melody"},
      {{"--from=rtttl", "--lines", "-f", "flipper"}, "flipper holds a single melody"},
      {{"--from=rtttl", "--lines", "-f", "imelody"}, "imelody holds a single melody"},
      {{"-f", "arduino", "a.rtttl", "b.rtttl"}, "arduino holds a single melody"},
      {{"-f", "gcode", "a.rtttl", "b.rtttl"}, "gcode holds a single melody"},
      // The extension of -o, and a phone, choose the notation as --format does.
      {{"-o", "x.fmf", "a.rtttl", "b.rtttl"}, "flipper holds a single melody"},
      {{"--phone=arduino-uno", "--lines", "--from=rtttl"}, "arduino holds a single melody"},
      {{"--phone=marlin", "-o", "x.imy", "a.rtttl", "b.rtttl"}, "imelody holds a single melody"},
      {{"--from=rtttl", "--lines", "-f", "gcode"},
       "gcode contient une seule m\xC3\xA9lodie : ni --lines, ni plusieurs fichiers",
       kFrenchUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = Run(c.args, lines, c.locale);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    // The English message is compared whole, usage included; the French one just by the part that
    // names the format and the reason.
    if (std::string_view(c.locale) == "C") {
      EXPECT_EQ(r.err,
                "quavix-convert: " + c.err + ": neither --lines nor several files\n" + usage);
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The refusal has to come before the output is opened, or an empty x.fmf would be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.fmf"));
  }
  // One melody a file, as always; --check writes nothing, and checks each line.
  Result r = Run({"-f", "gcode", "a.rtttl"}, "");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("; a"), 0u) << r.out;
  r = Run({"--from=rtttl", "--lines", "--check", "-f", "arduino"}, lines + "c:d=4,o=4,b=120:c0\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.find("standard input:3:"), 0u) << r.err;
}

TEST_F(ImportRun, ReadsAndWritesImelodyAndRingingTones) {
  const std::string rtttl = "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a";
  // The digit after an iMelody note is its length, 1 for a half, 2 for a quarter and 3 for an
  // eighth, and octave 4 stands for RTTTL's 5. So "8e6" is "*5e3" and "2a" is "a1".
  const std::string imelody =
      "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:Nokia\r\nBEAT:225\r\n"
      "MELODY:*5e3*5d3*4#f2#g2*5#c3*4b3d2e2b3a3#c2e2a1\r\nEND:IMELODY\r\n";
  Result r = Run({"--from=rtttl", "-f", "imelody"}, rtttl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, imelody);
  r = Run({"--from=imelody", "-f", "rtttl"}, imelody);
  EXPECT_EQ(r.out, rtttl + "\n");
  EXPECT_EQ(r.err, "");
  // The ringing tone is bytes: to a file by its extension, and read back.
  for (const char* file : {"nokia.ott", "nokia.rng"}) {
    r = Run({"--from=rtttl", "-o", file}, rtttl);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string bytes = ReadFile(dir_ / file);
    // Looks at the opening bytes before the tone is read back, since a writer and a reader that
    // were wrong in the same way would still agree with each other.
    EXPECT_EQ(bytes.substr(0, 3), "\x02\x4A\x3A");
    r = Run({"--from=ott", "-f", "rtttl", file}, "");
    EXPECT_EQ(r.out, rtttl + "\n");
    // Standard output takes the same bytes, without a line break.
    EXPECT_EQ(Run({"--from=rtttl", "-f", "ott"}, rtttl).out, bytes);
    // Without --from, the extension says what the file is.
    r = Run({"-f", "rtttl", file}, "");
    EXPECT_EQ(r.out, rtttl + "\n");
    EXPECT_EQ(r.err, "");
  }
  // gammu's ringing tone of "tune:d=4,o=5,b=125:8c5,8d5", whose pattern
  // asks to be repeated.
  const std::string gammu(
      "\x02\x4A\x3A\x51\xD1\xD5\xB9\x94\x04\x0A\x0A\x96\x47\x11\x61\x36\x00\x00", 18);
  // A tone from another program, so the reader is tested on bytes that this writer did not make.
  // The repeat is not followed: two notes come out, and the message gives the byte where it is
  // asked for.
  r = Run({"--from=ott", "-f", "rtttl"}, gammu);
  EXPECT_EQ(r.out, "tune:d=4,o=5,b=125:8c,8d\n");
  EXPECT_EQ(r.err, "quavix-convert: standard input, byte 8: 1 repeated pattern played once\n");
}

TEST_F(ImportRun, SaysWhatAnImelodyOrARingingToneLeavesOut) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    std::string out;
    std::string err;
  };
  // In the first melody the *5 before d3 also holds for e3, which gives 8e6, and the last warning
  // points at that e3 because some players would drop it back. For a ringing tone, places are
  // offsets from 0: the third byte is byte 2, and a one-byte input ends at byte 1, where there is
  // no value to show.
  const Case cases[] = {
      {{"--from=imelody", "-f", "rtttl"},
       "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nBEAT:2000\r\n"
       "MELODY:ledon c3 vibeon *5d3 e3\r\nEND:IMELODY\r\n",
       0,
       "quavix:d=4,o=5,b=120:8c,8d6,8e6\n",
       // Each where the first of what it counts is written.
       "quavix-convert: standard input, line 5, column 8: 2 light or vibration commands skipped, "
       "the first here\n"
       "quavix-convert: standard input, line 4, column 6: BEAT is not a tempo from 25 to 900, the "
       "player's 120 used\n"
       "quavix-convert: standard input, line 5, column 29: 1 note sounds in another octave in "
       "players that take an octave prefix for one note only (gammu)\n"},
      {{"--from=imelody"},
       "BEGIN:IMELODY\r\nVERSION:2.0\r\n",
       1,
       "",
       "quavix-convert: standard input, line 2, column 9: \"2.0\" is not an iMelody version (1.0 "
       "or 1.2)\n"},
      {{"--from=ott"},
       std::string("\x02\x4A\x3A", 3),
       1,
       "",
       "quavix-convert: standard input, byte 2: 0x3a: not a Smart Messaging ringing tone that is "
       "read (the bytes end inside the tune)\n"},
      {{"--from=ott"},
       "1",
       1,
       "",
       "quavix-convert: standard input, byte 1: not a Smart Messaging ringing tone that is read "
       "(the bytes end inside the tune)\n"},
      {{"-f", "ott", "--lines"},
       "1",
       2,
       "",
       "quavix-convert: ott holds a single melody: neither --lines nor several files\n"
       "Usage: quavix-convert [OPTION]... [FILE]...\n"
       "Try 'quavix-convert --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Result r = Run(c.args, c.input);
    // The cases cover all three codes: 0 when something was left out or replaced with a warning, 1
    // when the melody could not be read, 2 when the options themselves were refused.
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ImportRun, AReadersMessageSaysWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* locale;
    int exit_code;
    std::string err;
  };
  // The tempo 20 is below the range, so the player's 120 is used with a warning. The same input
  // then runs with -q, which silences the warning and leaves the exit code at 0.
  const std::string imelody =
      "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nBEAT:20\r\nMELODY:c3\r\nEND:IMELODY\r\n";
  const Case cases[] = {
      {{"--from=rtttl"},
       "a:d=3:c",
       "C",
       1,
       "quavix-convert: standard input, line 1, column 3: \"d=3\" is not an RTTTL setting (d=1, "
       "2, 4, 8, 16, 32, 64 or 128, o=0 to 9, b=tempo)\n"},
      {{"--from=rtttl"},
       "a:o=10:c",
       kFrenchUtf8,
       1,
       "quavix-convert: entr\xC3\xA9"
       "e standard, ligne 1, colonne 3 : \xC2\xAB o=10 \xC2\xBB n'est "
       "pas un r\xC3\xA9glage RTTTL (d=1, 2, 4, 8, 16, 32, 64 ou 128, o=0 \xC3\xA0 9, b=tempo)\n"},
      {{"--from=imelody", "-f", "rtttl", "-q"}, imelody, "C", 0, ""},
      {{"--from=imelody", "-f", "rtttl"},
       imelody,
       "C",
       0,
       "quavix-convert: standard input, line 4, column 6: BEAT is not a tempo from 25 to 900, "
       "the player's 120 used\n"},
      {{"--from=imelody", "-f", "rtttl"},
       imelody,
       kFrenchUtf8,
       0,
       "quavix-convert: entr\xC3\xA9"
       "e standard, ligne 4, colonne 6 : BEAT n'est pas un tempo de 25 \xC3\xA0 "
       "900, le 120 des lecteurs est pris\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " " + c.locale);
    const Result r = Run(c.args, c.input, c.locale);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ImportRun, RefusesAnUnknownNotation) {
  const Result r = Run({"--from=motorola"}, "1");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  // The message lists the names that --from accepts, so a new input notation changes this text
  // too.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            "quavix-convert: unknown input notation 'motorola' (alcatel, sendo, rtttl, midi, "
            "imelody, ott, nokia, nokia-keys or flipper)\n");
}

TEST_F(ImportRun, KeypadToSendoToKeypadToSendoGivesTheSameText) {
  // The fixed seed starts the generator in the same state on each run, so a failure can be
  // repeated.
  std::mt19937 rng(304);
  std::string collection;
  for (int k = 0; k < 300; ++k) collection += RandomText(rng, "01234567#*888  9\rx", 200) + "\n";
  const Result sendo = Run({"--lines"}, collection);
  ASSERT_EQ(sendo.exit_code, 0) << sendo.err;
  // The random keys are full of stray characters and cannot be compared with anything directly.
  // The first pass turns them into well-formed text, and the later passes must reproduce that text
  // exactly, in both directions.
  const Result keypad = Run({"--from=sendo", "--lines", "-f", "alcatel"}, sendo.out);
  ASSERT_EQ(keypad.exit_code, 0) << keypad.err;
  // No message at all is allowed, so no note may need fitting, and no keypad text may pass the 299
  // characters that draw a warning.
  ASSERT_EQ(keypad.err, "");
  const Result again = Run({"--lines"}, keypad.out);
  EXPECT_EQ(again.out, sendo.out);
  const Result keypad_again = Run({"--lines", "-f", "alcatel"}, keypad.out);
  EXPECT_EQ(keypad_again.out, keypad.out);
}

TEST_F(ImportRun, EliseWrittenAsRtttlReadsBackAsItsSendoText) {
  const std::string elise = ReadFile(QUAVIX_ELISE);
  // Stops at once if the sample could not be read; empty text would make the comparisons below say
  // nothing.
  ASSERT_FALSE(elise.empty());
  const Result rtttl = Run({"-f", "rtttl", "--name=elise"}, elise);
  ASSERT_EQ(rtttl.exit_code, 0);
  const Result sendo = Run({"--from=rtttl"}, rtttl.out);
  EXPECT_EQ(sendo.exit_code, 0);
  EXPECT_EQ(sendo.err, "");
  // The expected text comes from calling ConvertMelody directly, so the program's way through
  // RTTTL is measured against the converter itself. The program adds the line feed.
  EXPECT_EQ(sendo.out, std::string(ConvertMelody(elise)) + "\n");
  const Result keypad = Run({"--from=rtttl", "-f", "alcatel"}, rtttl.out);
  EXPECT_EQ(Run({}, keypad.out).out, sendo.out);
}

// A random RTTTL line as quavix-convert writes one: every length, a dot or
// none, sharps but those of e and b, octaves `low` to `high` (RTTTL's),
// rests, and a tempo of `tempos`.
std::string RandomRtttl(std::mt19937& rng, int low, int high, const std::vector<int>& tempos) {
  // E sharp and B sharp are missing because the writer would spell them as other notes, and a line
  // has to come back exactly as it was made.
  static const char* const kTones[] = {"c", "c#", "d", "d#", "e", "f", "f#",
                                       "g", "g#", "a", "a#", "b", "p"};
  const int bpm = tempos[std::uniform_int_distribution<std::size_t>(0, tempos.size() - 1)(rng)];
  std::string line = "rnd:d=4,o=5,b=" + std::to_string(bpm) + ":";
  const int notes = std::uniform_int_distribution<int>(1, 40)(rng);
  for (int i = 0; i < notes; ++i) {
    if (i > 0) line += ',';
    // A power of two from 1 to 32. A length of 4, like an octave of 5 below, is left unwritten
    // because the header already says d=4,o=5 and the program leaves it out too.
    const int length = 1 << std::uniform_int_distribution<int>(0, 5)(rng);
    if (length != 4) line += std::to_string(length);
    const std::string tone = kTones[std::uniform_int_distribution<int>(0, 12)(rng)];
    line += tone;
    // Drawn for rests as well, where it goes unused, so each note takes the same number of draws
    // from the generator.
    const int octave = std::uniform_int_distribution<int>(low, high)(rng);
    if (tone != "p" && octave != 5) line += std::to_string(octave);
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) line += '.';
  }
  return line;
}

std::vector<int> TemposFrom(int low, int high) {
  std::vector<int> tempos;
  for (int bpm = low; bpm <= high; ++bpm) tempos.push_back(bpm);
  return tempos;
}

// Seconds of the notes of an RTTTL line as RandomRtttl writes it, counted
// here from the text.
double RtttlSeconds(const std::string& line) {
  // Finds the tempo because the name, "rnd", holds no "b="; std::stoi then stops at the colon
  // after the number.
  const std::size_t b = line.find("b=");
  const int bpm = std::stoi(line.substr(b + 2));
  double quarters = 0;
  std::size_t at = line.find(':', b) + 1;
  while (at < line.size()) {
    std::size_t end = line.find(',', at);
    if (end == std::string::npos) end = line.size();
    const std::string note = line.substr(at, end - at);
    // std::stoi reads the leading digits and stops, so "16c#6." gives 16; a note without digits
    // has the default length, 4.
    const int length = std::isdigit(static_cast<unsigned char>(note[0])) ? std::stoi(note) : 4;
    // A quarter note counts 1 and a dot adds half. For "b=120:8c.,p" the sum is 0.75 + 1 = 1.75
    // quarters, which at 120 a minute last 0.875 seconds.
    quarters += 4.0 / length * (note.back() == '.' ? 1.5 : 1.0);
    at = end + 1;
  }
  return quarters * 60.0 / bpm;
}

TEST_F(ImportRun, RtttlKeepsEveryNoteInEachOutputThatHoldsIt) {
  std::mt19937 rng(2801);
  const std::vector<int> any_tempo = TemposFrom(kMinTempo, kMaxTempo);
  const std::vector<int> steps(kRtttlTempoSteps.begin(), kRtttlTempoSteps.end());
  for (int k = 0; k < 40; ++k) {
    // Even rounds draw from all the tempos that the program accepts, odd rounds from the few that
    // a ringing tone can store, because the tone is compared below and another tempo would be
    // replaced by the nearest one with a warning.
    const std::string line = RandomRtttl(rng, 4, 7, k % 2 == 0 ? any_tempo : steps);
    SCOPED_TRACE(line);
    WriteFile(dir_ / "in.rtttl", line + "\n");
    const Result rtttl = Run({"-f", "rtttl", "in.rtttl"}, "");
    EXPECT_EQ(rtttl.out, line + "\n");
    EXPECT_EQ(rtttl.err, "");
    // iMelody, read back.
    const Result imelody = Run({"-f", "imelody", "-o", "in.imy", "in.rtttl"}, "");
    EXPECT_EQ(imelody.err, "");
    EXPECT_EQ(Run({"-f", "rtttl", "in.imy"}, "").out, line + "\n");
    // A ringing tone, at the tempos it writes.
    if (k % 2 == 1) {
      EXPECT_EQ(Run({"-o", "in.ott", "in.rtttl"}, "").err, "");
      const Result ott = Run({"-f", "rtttl", "--name=rnd", "in.ott"}, "");
      EXPECT_EQ(ott.out, line + "\n");
      EXPECT_EQ(ott.err, "");
    }
    // A WAV file lasts what the notes last, a MIDI file holds each note.
    const Result sound = Run({"--wav=in.wav", "--midi=in.mid", "in.rtttl"}, "");
    EXPECT_EQ(sound.exit_code, 0) << sound.err;
    const std::string wav = ReadFile(dir_ / "in.wav");
    ASSERT_GE(wav.size(), 44u);
    const double samples = static_cast<double>(wav.size() - 44) / 2;
    // The tolerance is one sample for the whole file, not for each note, so rounding must not add
    // up over as many as 40 notes.
    EXPECT_NEAR(samples, RtttlSeconds(line) * kWavSampleRate, 1.0);
    const Result midi = Run({"-f", "rtttl", "in.mid"}, "");
    EXPECT_EQ(midi.exit_code, 0) << midi.err;
  }
}

TEST_F(ImportRun, TransposedRtttlComesBack) {
  std::mt19937 rng(2802);
  const std::vector<int> tempos = TemposFrom(kMinTempo, kMaxTempo);
  for (int k = 0; k < 30; ++k) {
    // Octaves 5 and 6 leave room on both sides: an octave either way stays within 4 to 7, and so
    // do three semitones up from b6 and five down from c5. A note fitted into range on the way out
    // could not be brought back.
    const std::string line = RandomRtttl(rng, 5, 6, tempos);
    SCOPED_TRACE(line);
    for (const auto& [there, back] :
         std::vector<std::pair<std::string, std::string>>{{"--transpose=3", "--transpose=-3"},
                                                          {"--transpose=-5", "--transpose=5"},
                                                          {"--octave=-1", "--octave=1"},
                                                          {"--octave=1", "--octave=-1"}}) {
      const Result moved = Run({"--from=rtttl", "-f", "rtttl", there}, line);
      EXPECT_EQ(moved.err, "") << there;
      // Without this, a program that ignored both options would pass the round trip.
      EXPECT_NE(moved.out, line + "\n") << there;
      EXPECT_EQ(Run({"--from=rtttl", "-f", "rtttl", back}, moved.out).out, line + "\n") << there;
    }
  }
}

TEST_F(ImportRun, EachExtensionIsReadAsItsNotation) {
  const std::string line = "Ode:d=4,o=5,b=112:16e,8f.,2g6,32c7";
  WriteFile(dir_ / "ode.rtttl", line);
  WriteFile(dir_ / "ODE.RTTTL", line);
  ASSERT_EQ(Run({"-o", "ode.imy", "ode.rtttl"}, "").exit_code, 0);
  ASSERT_EQ(Run({"--midi=ode.mid", "ode.rtttl"}, "").exit_code, 0);
  ASSERT_EQ(Run({"--tempo=125", "-o", "ode.ott", "ode.rtttl"}, "").exit_code, 0);
  WriteFile(dir_ / "keys.txt", "1 2#8 3*88");
  struct Case {
    std::string file;
    std::string out;
  };
  // Case does not matter in an extension. The ringing tone was made with --tempo=125 and so reads
  // back at that tempo, not at 112. Keypad text has neither a name nor a tempo: the name comes
  // from the file and the tempo is the default 125.
  const Case cases[] = {
      {"ode.rtttl", line},
      {"ODE.RTTTL", line},
      {"ode.imy", line},
      {"ode.mid", line},
      {"ode.ott", "Ode:d=4,o=5,b=125:16e,8f.,2g6,32c7"},
      // .txt is the keypad's, the Sendo text's and RTTTL's: the keypad.
      {"keys.txt", "keys:d=4,o=5,b=125:c,2d#,8e6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result r = Run({"-f", "rtttl", c.file}, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
  }
  // The sound of an RTTTL file is the RTTTL's, as --from=rtttl plays it.
  ASSERT_EQ(Run({"ode.rtttl", "-o", "ode.wav"}, "").exit_code, 0);
  ASSERT_EQ(Run({"--from=rtttl", "--wav=from.wav"}, line).exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "ode.wav"), ReadFile(dir_ / "from.wav"));
  // Inputs that say different notations.
  const Result mixed = Run({"ode.rtttl", "ode.imy"}, "");
  // The extensions disagree and nothing settles which notation is meant, so the run is refused as
  // a matter of options, with 2, and the message asks for --from.
  EXPECT_EQ(mixed.exit_code, 2);
  EXPECT_NE(mixed.err.find("give --from"), std::string::npos) << mixed.err;
  // --from says otherwise: the text read as keys.
  EXPECT_NE(Run({"--from=alcatel", "-f", "rtttl", "ode.rtttl"}, "").out, line + "\n");
}

TEST_F(ImportRun, APhoneSaysWhatTheInputIs) {
  // Without a phone, this text on standard input or in a .txt file would be taken for keypad keys.
  // The phone changes that default, and an explicit --from, accepted in capitals too, agrees with
  // it here.
  const std::string line = "Ode:d=4,o=5,b=125:16e,8f.,2g6";
  // Standard input and a .txt file are in the phone's notation.
  WriteFile(dir_ / "ode.txt", line);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--phone=nokia-3310"},
                                               {"--phone=nokia-3310", "ode.txt"},
                                               {"--phone=nokia-3310", "--from=RTTTL"}}) {
    SCOPED_TRACE(args.back());
    const Result r = Run(args, line);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, line + "\n");
    EXPECT_EQ(r.err, "");
  }
  // Another phone brings its own notation for both input and output: the Composer's screen text
  // comes back as it was given.
  EXPECT_EQ(Run({"--phone=nokia-composer"}, "16e1 8.f1 2g2").out, "16e1 8.f1 2g2\n");
  // --check reads as the conversion does, and passes what it keeps.
  WriteFile(dir_ / "ode.rtttl", line);
  const Result check = Run({"--check", "--phone=nokia-3310", "ode.rtttl"}, "");
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.err, "");
}

}  // namespace

}  // namespace quavix

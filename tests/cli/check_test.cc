// Runs the built quavix-convert with --check, --phone, --transpose, --octave,
// --fit and -q, and checks what it says, what it writes and its exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run.h"

namespace quavix {

namespace {

// Runs the program for the tests below, which write their input files into dir_ and then name them
// without a directory, so the program has to run from there. The locale is "C" unless a test
// passes another, because the expected messages are compared byte for byte in English.
class CheckRun : public ScratchDirTest {
 protected:
  Result Run(const std::vector<std::string>& args, const std::string& input = "",
             const std::string& locale = "C") {
    return RunHere(QUAVIX_CONVERT, args, input, locale);
  }
};

// The 2 is lost because a note's digit is followed by one character taken as its separator,
// whatever it is: "123 x" gives the notes 1 and 3. In the same way "1*" takes the '#' after it.
// Both lines of the file form one melody here, so the conversion writes its four notes on one
// line.
TEST_F(CheckRun, SaysWhatTheKeypadConversionDropsAtItsPlace) {
  WriteFile(dir_ / "keys.txt", "123 x\n1*# 5\n");
  const Result r = Run({"--check", "keys.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "keys.txt:1:2: warning: '2' right after '1' is taken as its separator and dropped\n"
            "keys.txt:1:5: warning: 'x' is skipped: it starts no note and marks none\n"
            "keys.txt:2:3: warning: '#' right after '1*' is taken as its separator and dropped\n");
  // What the conversion makes of it: the 2, the x and the # are gone.
  EXPECT_EQ(Run({"keys.txt"}).out, "4c2 4e2 4c3 4g2 \n");
  // A melody without a problem: nothing said, nothing written.
  const Result clean = Run({"--check", "-"}, "1 2#8 3*88 0\n");
  // Exit code 0 from --check means that nothing was found; the cases with a warning expect 1.
  EXPECT_EQ(clean.exit_code, 0);
  EXPECT_EQ(clean.out + clean.err, "");
}

TEST_F(CheckRun, CountsTheLinesOfEachMelody) {
  const Result r = Run({"--check", "--lines", "-"}, "1 2\n\n0 8x\n1 23\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "standard input:3:3: warning: '8x' is skipped: it starts no note and marks none\n"
            "standard input:4:4: warning: '3' right after '2' is taken as its separator and "
            "dropped\n");
}

TEST_F(CheckRun, SaysWhereTheWindowCutsAsTheConversionDoes) {
  // 299 characters convert; the window counts a line break as two.
  std::string keys;
  for (int i = 0; i < 150; ++i) keys += "1\n";
  WriteFile(dir_ / "long.txt", keys);
  const Result check = Run({"--check", "long.txt"});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.err,
            "long.txt:100:2: warning: the window converts only the first 299 characters: the "
            "rest is dropped\n");
  // The conversion has to cut at the same line as --check announces, though its own message gives
  // no column.
  EXPECT_EQ(Run({"long.txt"}).err,
            "quavix-convert: long.txt, line 100: melody of 448 characters, only the first 299 "
            "are converted\n");
  // Exactly 299 characters: nothing is cut.
  EXPECT_EQ(Run({"--check", "-"}, std::string(299, '0') + "\n").err.find("window"),
            std::string::npos);
}

TEST_F(CheckRun, SaysTheKeypadsColumnsInCharactersAndItsTokensAsWritten) {
  // A whole input and its lines say the same: columns count characters
  // (a UTF-8 letter is one, a tab one), tokens are the bytes of the input.
  // 298 characters: 148 rests, a letter of two bytes and an x.
  std::string line298;
  for (int i = 0; i < 148; ++i) line298 += "0 ";
  line298 += "\xc3\xa9x";
  struct Case {
    std::string input;
    std::string err;
  };
  const Case cases[] = {
      // UTF-8 letters before a note.
      {"\xc3\xa9\xc3\xa9 1 x\n",
       "s.txt:1:1: warning: '\\xC3\\xA9\\xC3\\xA9' is skipped: it starts no note and marks none\n"
       "s.txt:1:6: warning: 'x' is skipped: it starts no note and marks none\n"},
      // A Windows-1252 byte, which is no UTF-8: a character of its own.
      {"1 \xe9\xc3\xa9 2\n",
       "s.txt:1:3: warning: '\\xE9\\xC3\\xA9' is skipped: it starts no note and marks none\n"},
      // A tab, then CR LF line ends.
      {"\t\xc3\xa9 1\t9\r\n\xc3\xa9\xc3\xa9 12\r\n",
       "s.txt:1:2: warning: '\\xC3\\xA9' is skipped: it starts no note and marks none\n"
       "s.txt:1:6: warning: '9' is skipped: it starts no note and marks none\n"
       "s.txt:2:1: warning: '\\xC3\\xA9\\xC3\\xA9' is skipped: it starts no note and marks none\n"
       "s.txt:2:5: warning: '2' right after '1' is taken as its separator and dropped\n"},
      {line298 + "\n",
       "s.txt:1:297: warning: '\\xC3\\xA9x' is skipped: it starts no note and marks none\n"},
      // Exactly 299 characters (300 bytes): all converted.
      {line298 + "y\n",
       "s.txt:1:297: warning: '\\xC3\\xA9xy' is skipped: it starts no note and marks none\n"},
      // 300 characters: the window cuts after 299.
      {line298 + "yz\n",
       "s.txt:1:297: warning: '\\xC3\\xA9xy' is skipped: it starts no note and marks none\n"
       "s.txt:1:300: warning: the window converts only the first 299 characters: the rest is "
       "dropped\n"},
      {"5 " + std::string(400, '\xe9') + "\n",
       "s.txt:1:3: warning: '" +
           [] {
             std::string shown;
             for (int i = 0; i < 40; ++i) shown += "\\xE9";
             return shown + "...";
           }() +
           "' is skipped: it starts no note and marks none\n"
           "s.txt:1:300: warning: the window converts only the first 299 characters: the "
           "rest is dropped\n"},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "s.txt", c.input);
    for (const bool lines : {false, true}) {
      std::vector<std::string> args = {"--check", "s.txt"};
      if (lines) args.insert(args.begin() + 1, "--lines");
      const Result r = Run(args);
      EXPECT_EQ(r.exit_code, 1) << c.input << (lines ? " --lines" : "");
      EXPECT_EQ(r.err, c.err) << c.input << (lines ? " --lines" : "");
    }
  }
}

TEST_F(CheckRun, HoldsAMelodyAgainstAPhone) {
  WriteFile(dir_ / "tune.rtttl", "averyverylongname:d=4,o=5,b=120:c,8d4,\n32e7,c.,2p,1a");
  const std::string kNameWritten =
      "tune.rtttl:1:1: warning: the name \"averyverylongname\" would be written \"averyveryl\", "
      "as the output notation writes names\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // Against the output notation, Sendo by default: its lengths and octaves.
      {{},
       "tune.rtttl:1:35: warning: '8d4': octave 4, outside the 5 to 6 of sendo; it would be in "
       "octave 5\n"
       "tune.rtttl:2:1: warning: '32e7': sendo plays no note of 1/32; it would be 1/8\n"
       "tune.rtttl:2:1: warning: '32e7': octave 7, outside the 5 to 6 of sendo; it would be in "
       "octave 6\n"
       "tune.rtttl:2:6: warning: 'c.': 1 dot, sendo plays at most 0; it would have 0\n"
       "tune.rtttl:2:12: warning: '1a': sendo plays no note of 1/1; it would be 1/2\n"},
      // RTTTL writes at most 10 characters of a name, as the conversion does.
      {{"--phone=esphome"}, kNameWritten},
      {{"--phone=nokia-3310"},
       kNameWritten +
           "tune.rtttl:1:1: warning: tempo 120, which nokia-3310 does not play; it would be 125\n"},
      // Two octaves up, one of them is beyond RTTTL's 7.
      {{"--phone=generic-rtttl", "--octave=2", "--name=x"},
       "tune.rtttl:1:1: warning: tempo 120, which generic-rtttl does not play; it would be 125\n"
       "tune.rtttl:2:1: warning: '32e7': octave 9, outside the 4 to 7 of generic-rtttl; it "
       "would be in octave 7\n"},
      // An octave down, then the whole melody shifted back up.
      {{"--phone=generic-rtttl", "--transpose=-12", "--fit=shift"},
       "tune.rtttl:1:1: warning: the whole melody would move by +1 octave: 5 of its 5 notes in "
       "the octaves of generic-rtttl\n" +
           kNameWritten +
           "tune.rtttl:1:1: warning: tempo 120, which generic-rtttl does not play; it would be "
           "125\n"},
      // The whole melody up an octave: all but the 32e7 in the phones' two.
      {{"--fit=shift", "--phone=sendo"},
       "tune.rtttl:1:1: warning: the whole melody would move by +1 octave: 4 of its 5 notes in "
       "the octaves of sendo\n"
       "tune.rtttl:2:1: warning: '32e7': sendo plays no note of 1/32; it would be 1/8\n"
       "tune.rtttl:2:1: warning: '32e7': octave 8, outside the 5 to 6 of sendo; it would be in "
       "octave 6\n"
       "tune.rtttl:2:6: warning: 'c.': 1 dot, sendo plays at most 0; it would have 0\n"
       "tune.rtttl:2:12: warning: '1a': sendo plays no note of 1/1; it would be 1/2\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--check", "--from=rtttl", "tune.rtttl"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back());
    const Result r = Run(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CheckRun, SaysAReadErrorAsCompilersDo) {
  // The error at its place, for an editor to go to; the hint as a note.
  Result r = Run({"--check", "--from=rtttl"}, "a:d=4:c,zz\nb:d=4:c\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "standard input:1:9: error: \"zz\\x0Ab:d=4:c\" is not an RTTTL note (such as 8c#6, "
            "4.p or 2h)\n"
            "standard input:1:9: note: standard input holds an RTTTL melody on each line: did "
            "you mean --lines?\n");
  WriteFile(dir_ / "tune.imy", "BEGIN:IMELODY\nVERSION:1.2\nMELODY:c2 x2\nEND:IMELODY\n");
  r = Run({"--check", "tune.imy"}, "", kFrenchUtf8);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "tune.imy:3:11: erreur : « x2 » n'est ni une note ni un silence iMelody (comme "
            "*5#c3., e2 ou r1)\n");
}

TEST_F(CheckRun, SaysEveryReadErrorWhereTheConversionSaysTheFirst) {
  WriteFile(dir_ / "bad.rtttl", "air:d=3,o=5:c,zz,\n8q,d\n");
  const Result check = Run({"--check", "bad.rtttl"});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err,
            "bad.rtttl:1:5: error: \"d=3\" is not an RTTTL setting (d=1, 2, 4, 8, 16, 32, 64 or "
            "128, o=0 to 9, b=tempo)\n"
            "bad.rtttl:1:15: error: \"zz\" is not an RTTTL note (such as 8c#6, 4.p or 2h)\n"
            "bad.rtttl:2:1: error: \"8q\" is not an RTTTL note (such as 8c#6, 4.p or 2h)\n");
  const Result converted = Run({"bad.rtttl", "-f", "rtttl"});
  EXPECT_EQ(converted.exit_code, 1);
  EXPECT_EQ(converted.out, "");
  EXPECT_EQ(converted.err,
            "quavix-convert: bad.rtttl, line 1, column 5: \"d=3\" is not an RTTTL setting (d=1, "
            "2, 4, 8, 16, 32, 64 or 128, o=0 to 9, b=tempo)\n");
  // The Sendo and the Composer words too, each bad word at its place.
  struct Case {
    std::string from;
    std::string what;
  };
  for (const Case& c :
       {Case{"sendo", "a Sendo note or rest (such as 4c2, 2#d3 or 8-)"},
        Case{"nokia", "a Nokia Composer note or rest (such as 4c1, 8.#a2 or 16-)"}}) {
    const std::vector<std::string> args = {"--from=" + c.from};
    const std::string words = "4c2 4x2\r\n 2y\t8-\n";
    std::vector<std::string> check = args;
    check.push_back("--check");
    EXPECT_EQ(Run(check, words).err, "standard input:1:5: error: \"4x2\" is not " + c.what +
                                         "\nstandard input:2:2: error: \"2y\" is not " + c.what +
                                         "\n");
    const Result refused = Run(args, words);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "quavix-convert: standard input, line 1, column 5: \"4x2\" is not " + c.what + "\n");
  }
  // The hint once, after the first error.
  const Result lines = Run({"--check", "--from=rtttl"}, "a:d=4:c,zz,\nb:d=4:c,yy\n");
  EXPECT_EQ(lines.err,
            "standard input:1:9: error: \"zz\" is not an RTTTL note (such as 8c#6, 4.p or 2h)\n"
            "standard input:1:9: note: standard input holds an RTTTL melody on each line: did "
            "you mean --lines?\n"
            "standard input:2:1: error: \"b:d=4:c\" is not an RTTTL note (such as 8c#6, 4.p or "
            "2h)\n"
            "standard input:2:9: error: \"yy\" is not an RTTTL note (such as 8c#6, 4.p or 2h)\n");
}

TEST_F(CheckRun, PassesWhatTheConversionKeepsAndSaysTheTempoItBrings) {
  // RTTTL keeps every one of these notes and its tempo: nothing to say.
  const std::string kept = "x:d=4,o=5,b=120:1c,16d,32e,c4,c7,8f.";
  Result r = Run({"--check", "--from=rtttl", "-f", "rtttl"}, kept);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Run({"--from=rtttl", "-f", "rtttl"}, kept).out, kept + "\n");
  // ESPHome plays b=1, but no conversion writes it: b=25.
  const std::string slow = "x:b=1:c6";
  r = Run({"--check", "--from=rtttl", "--phone=esphome"}, slow);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "standard input:1:1: warning: tempo b=1 outside 25 to 900; it would be 25\n");
  EXPECT_EQ(Run({"--from=rtttl", "--phone=esphome", "-q"}, slow).out, "x:d=4,o=5,b=25:c6\n");
}

TEST_F(CheckRun, SaysWhereAPlayerReadsNoDot) {
  // ESPHome reads a dot only before the octave; a dot without an octave is
  // where it reads it.
  const std::string tune = "x:b=200:c6.,8d5.,e.,f.6";
  Result r = Run({"--check", "--from=rtttl", "--phone=esphome"}, tune);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "standard input:1:9: warning: 'c6.': esphome reads a dot only before the octave; it "
            "would be written so\n"
            "standard input:1:13: warning: '8d5.': esphome reads a dot only before the octave; "
            "it would be written so\n");
  // As the conversion writes it for ESPHome, and as other players take it.
  EXPECT_EQ(Run({"--from=rtttl", "--phone=esphome"}, tune).out,
            "x:d=4,o=5,b=200:c.6,8d.,e.6,f.6\n");
  EXPECT_EQ(Run({"--check", "--from=rtttl", "--phone=generic-rtttl"}, tune).err, "");
}

TEST_F(CheckRun, SaysWhatAPhoneWouldNotTake) {
  std::string ones;
  for (int i = 0; i < 60; ++i) ones += "1 ";
  // Keys, for phones that read other notations.
  Result r = Run({"--check", "--from=alcatel", "--phone=nokia-composer"}, ones);
  EXPECT_EQ(r.err,
            "standard input:1:101: warning: '1' is note 51 of 60, nokia-composer takes 50: 10 "
            "notes would be dropped\n");
  r = Run({"--check", "--from=alcatel", "--phone=ems-imelody"}, ones + ones);
  EXPECT_EQ(r.err,
            "standard input:1:1: warning: 330 bytes, ems-imelody takes 128: the last 101 notes "
            "would be dropped\n");
  // As the conversion cuts it.
  EXPECT_EQ(Run({"--from=alcatel", "--phone=ems-imelody"}, ones + ones).err,
            "quavix-convert: standard input, line 1: 330 bytes, ems-imelody takes 128: the last "
            "101 notes dropped\n");
  r = Run({"--check", "--from=sendo", "--phone=alcatel-302"}, std::string(200, ' ') + "4c2 8#g3");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  std::string sendo;
  for (int i = 0; i < 60; ++i) sendo += "8#g3 ";
  r = Run({"--check", "--from=sendo", "--phone=alcatel-302"}, sendo);
  EXPECT_EQ(r.err,
            "standard input:1:1: warning: 359 characters, alcatel-302 takes 299: the last 10 "
            "notes would be dropped\n");
}

TEST_F(CheckRun, QuietSaysNothingButTheExitCodeTells) {
  Result r = Run({"--check", "-q"}, "123");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out + r.err, "");
  r = Run({"--check", "--quiet"}, "1 2 3");
  EXPECT_EQ(r.exit_code, 0);
  // An error is still said.
  r = Run({"--check", "-q", "--from=sendo"}, "4c2 4x2");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "standard input:1:5: error: \"4x2\" is not a Sendo note or rest (such as 4c2, 2#d3 "
            "or 8-)\n");
  r = Run({"--check", "missing.txt"});
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(CheckRun, QuietConvertsWithoutWarnings) {
  // A melody longer than the window, an RTTTL the phones cannot play as it
  // is, a tempo out of range, a keypad text too long for the window.
  const std::vector<std::vector<std::string>> runs = {
      {"-"}, {"--from=rtttl", "-"}, {"--from=rtttl", "-f", "rtttl", "-"}};
  // Goes with `runs` by index. The 300 digits are one more than the window's 299; the RTTTL text
  // has a tempo above kMaxTempo and lengths of 1/1 and 1/32, which Sendo does not have.
  const std::string inputs[] = {std::string(300, '1'), "a:b=1000:1c,32d", "a:b=1000:1c,32d"};
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    const Result loud = Run(runs[i], inputs[i]);
    std::vector<std::string> args = runs[i];
    args.insert(args.begin(), "-q");
    const Result quiet = Run(args, inputs[i]);
    // Makes sure that there was something to silence; without it a run that never warns would pass
    // the checks on the quiet one.
    EXPECT_NE(loud.err, "") << inputs[i];
    EXPECT_EQ(quiet.err, "") << inputs[i];
    EXPECT_EQ(quiet.out, loud.out);
    // A conversion that had to cut or change the melody still succeeds, unlike --check, which
    // exits with 1 for the same finding.
    EXPECT_EQ(quiet.exit_code, 0);
  }
  std::string sendo;
  // 80 * 6 - 1 = 479 characters of keypad text, well past the 299 of the window.
  for (int i = 0; i < 80; ++i) sendo += "8#g3 ";
  EXPECT_NE(Run({"--from=sendo", "-f", "alcatel"}, sendo).err, "");
  EXPECT_EQ(Run({"--from=sendo", "-f", "alcatel", "--quiet"}, sendo).err, "");
  // Errors are still said.
  const Result bad = Run({"-q", "--from=rtttl"}, "no colons");
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err, "");
}

TEST_F(CheckRun, FoldStaysTheDefaultAndChangesNothing) {
  // The inputs need changes, so that the comparison covers more than the easy path: c7 lies above
  // the Sendo octaves, 1/32 and the dotted whole are not Sendo lengths, and the keypad text has a
  // dropped digit.
  WriteFile(dir_ / "tune.rtttl", "a:d=4,o=6:c,e,g,c7,32p,1d.");
  WriteFile(dir_ / "keys.txt", "12 3*88 0\n5#*8");
  const std::vector<std::vector<std::string>> runs = {
      {"keys.txt"},
      {"--lines", "keys.txt"},
      {"-f", "alcatel", "keys.txt"},
      {"--from=rtttl", "tune.rtttl"},
      {"--from=rtttl", "-f", "rtttl", "tune.rtttl"},
      {"--from=rtttl", "-f", "alcatel", "tune.rtttl"},
  };
  // Taken by value, because the loop adds options to its own copy of the arguments.
  for (std::vector<std::string> args : runs) {
    const Result plain = Run(args);
    args.insert(args.begin(), "--fit=fold");
    const Result fold = Run(args);
    // Added to --fit=fold rather than replacing it, so this run has both options.
    args.insert(args.begin(), "--transpose=0");
    const Result still = Run(args);
    EXPECT_EQ(fold.out, plain.out) << args.back();
    EXPECT_EQ(fold.err, plain.err);
    EXPECT_EQ(still.out, plain.out);
    EXPECT_EQ(plain.exit_code, 0);
  }
}

TEST_F(CheckRun, MovesTheWholeMelody) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  };
  // Half steps carry over the octave: c3 moved by -1 is b2. With --octave=1 the e3 would be in
  // octave 4 and folds back to e3, so it alone counts as lowered. For the shift by -24, RTTTL's
  // c6, e6, g6, c7 become c4, e4, g4, c5; one octave up puts all four into 5 and 6, whereas two
  // octaves up would leave the last one out. The melody already in range gets a message too, since
  // a shift was asked for and none helps.
  const Case cases[] = {
      {{"--transpose=2"}, "1 2 3*", "4d2 4e2 4#f3 \n", ""},
      {{"--transpose=-1"}, "2#8 1*88", "2d2 8b2 \n", ""},
      // Past the keypad's two octaves the note folds in, and says so.
      {{"--octave=1"},
       "1 2 3*",
       "4c3 4d3 4e3 \n",
       "quavix-convert: standard input, line 1: 1 note lowered by an octave\n"},
      {{"--octave=-1", "-f", "alcatel"},
       "1* 2* 3",
       "1 2 3\n",
       "quavix-convert: standard input, line 1: 1 note raised by an octave\n"},
      // RTTTL's octaves 6 and 7: folded, the last c loses its leap; shifted,
      // the tune keeps its shape.
      {{"--from=rtttl"},
       "x:d=4,o=6:c,e,g,c7",
       "4c3 4e3 4g3 4c3 \n",
       "quavix-convert: standard input, line 1: 1 note lowered by an octave\n"},
      {{"--from=rtttl", "--fit=shift"},
       "x:d=4,o=6:c,e,g,c7",
       "4c2 4e2 4g2 4c3 \n",
       "quavix-convert: standard input, line 1: the whole melody moved by -1 octave: 4 of its 4 "
       "notes in the octaves played\n"},
      {{"--from=rtttl", "--fit=shift"},
       "x:d=4,o=5:c,e,g",
       "4c2 4e2 4g2 \n",
       "quavix-convert: standard input, line 1: no shift by octaves brings more of its 3 notes "
       "into the octaves played: the melody is left where it is\n"},
      {{"--from=rtttl", "--fit=shift", "--transpose=-24"},
       "x:d=4,o=6:c,e,g,c7",
       "4c2 4e2 4g2 4c3 \n",
       "quavix-convert: standard input, line 1: the whole melody moved by +1 octave: 4 of its 4 "
       "notes in the octaves played\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.input);
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // There and back: the same melody, inside the phones' octaves.
  const std::string sendo = "4c2 2#d2 8e2 4- 8g2 4#a2 2b2 ";
  // The widest move, 11 semitones, takes b2 to #a3, still within octave 3. A larger move could
  // fold a note, and folding cannot be undone by moving back.
  for (int semitones : {1, 5, 11}) {
    const Result up = Run({"--from=sendo", "--transpose=" + std::to_string(semitones)}, sendo);
    // The output of the first run, line break included, is the input of the second.
    const Result back = Run({"--from=sendo", "--transpose=" + std::to_string(-semitones)}, up.out);
    EXPECT_EQ(back.out, sendo + "\n") << semitones;
    EXPECT_EQ(up.err + back.err, "");
  }
}

TEST_F(CheckRun, MakesTheMelodyForAPhone) {
  std::string ones, sharps;
  for (int i = 0; i < 60; ++i) ones += "1 ";
  for (int i = 0; i < 80; ++i) sharps += "8#g3 ";
  std::string rtttl_ones = "quavix:d=4,o=5,b=125:c";
  for (int i = 1; i < 58; ++i) rtttl_ones += ",c";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      // Written in the phone's notation, cut to what it holds.
      {{"--phone=nokia-7110", "--from=alcatel"},
       ones,
       rtttl_ones + "\n",
       "quavix-convert: standard input, line 1: 60 notes, nokia-7110 holds 58: the last 2 "
       "dropped\n"},
      {{"--phone=esphome", "--from=rtttl"},
       "x:b=300:c",
       "x:d=4,o=5,b=255:c6\n",
       "quavix-convert: standard input, line 1: tempo 300, which esphome does not play: 255 "
       "used\n"},
      {{"--phone=nokia-3310", "--from=rtttl"},
       "x:b=120:c",
       "x:d=4,o=5,b=125:c6\n",
       "quavix-convert: standard input, line 1: tempo 120, which nokia-3310 does not play: 125 "
       "used\n"},
      // ESPHome reads a dot only before the octave.
      {{"--phone=esphome", "--from=rtttl"}, "x:b=200:c.6,8d.5", "x:d=4,o=5,b=200:c.6,8d.\n", ""},
      {{"--phone=generic-rtttl", "--from=rtttl"},
       "x:b=200:c.6,8d.5",
       "x:d=4,o=5,b=200:c6.,8d.\n",
       ""},
      // RTTTL's octave 4, which the Sendo phones fold and the 3310 plays.
      {{"--phone=nokia-3310", "--from=rtttl"},
       "x:d=8,o=4,b=125:c,g",
       "x:d=4,o=5,b=125:8c4,8g4\n",
       ""},
      // The keypad text cut to the window's 299 characters.
      {{"--phone=alcatel-302", "--from=sendo"},
       sharps,
       "",
       "quavix-convert: standard input, line 1: 479 characters, alcatel-302 takes 299: the last "
       "30 notes dropped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.input.substr(0, 20));
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0);
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(r.err, c.err);
  }
  const Result keys = Run({"--phone=alcatel-302", "--from=sendo"}, sharps);
  EXPECT_EQ(keys.out.size(), 300u);
  // What --check said it would do is what the conversion does.
  EXPECT_EQ(Run({"--check", "--phone=alcatel-302", "--from=sendo"}, sharps).err,
            "standard input:1:1: warning: 479 characters, alcatel-302 takes 299: the last 30 "
            "notes would be dropped\n");
  // A phone of another notation: the melody in its notation.
  const Result composer = Run({"--phone=nokia-composer", "--from=alcatel"}, "1 2#8 3*88");
  EXPECT_EQ(composer.exit_code, 0);
  EXPECT_EQ(composer.out, "4c1 2#d1 8e2\n");
  EXPECT_EQ(Run({"--phone=ems-imelody", "--from=alcatel"}, "1").out.substr(0, 15),
            "BEGIN:IMELODY\r\n");
}

// A player held to its frequencies (a buzzer's tone() from 31 Hz), not to
// octaves: a note below them is said in hertz, as the conversion raises it.
TEST_F(CheckRun, SaysTheHertzThatAPlayerDoesNotSound) {
  const std::string rtttl = "low:d=4,o=0,b=100:c,a#,b,c1,8c";
  Result r = Run({"--check", "--from=rtttl", "--phone=arduino-uno"}, rtttl);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "standard input:1:19: warning: 'c': 16 Hz, below the 31 Hz that arduino-uno plays; "
            "it would be an octave up\n"
            "standard input:1:21: warning: 'a#': 29 Hz, below the 31 Hz that arduino-uno plays; "
            "it would be an octave up\n"
            "standard input:1:29: warning: '8c': 16 Hz, below the 31 Hz that arduino-uno plays; "
            "it would be an octave up\n");
  r = Run({"--from=rtttl", "--phone=arduino-uno"}, rtttl);
  EXPECT_NE(r.out.find("NOTE_C1, NOTE_AS1, NOTE_B0, NOTE_C1, NOTE_C1\n"), std::string::npos)
      << r.out;
  // Two octaves down, 8 Hz: two octaves up.
  r = Run({"--check", "--from=rtttl", "--phone=arduino-uno", "--transpose=-24"}, "x:d=4:b0,c1");
  EXPECT_EQ(r.err,
            "standard input:1:7: warning: 'b0': 8 Hz, below the 31 Hz that arduino-uno plays; "
            "it would be 2 octaves up\n"
            "standard input:1:10: warning: 'c1': 8 Hz, below the 31 Hz that arduino-uno plays; "
            "it would be 2 octaves up\n");
  r = Run({"--check", "--from=rtttl", "--phone=arduino-uno"}, rtttl, kFrenchUtf8);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "entr\xC3\xA9"
            "e standard:1:19: avertissement : \xC2\xAB c \xC2\xBB : 16 Hz, sous "
            "les 31 Hz que joue arduino-uno ; elle serait une octave plus haut");
  // Marlin's M300 takes them all.
  EXPECT_EQ(Run({"--check", "--from=rtttl", "--phone=marlin"}, rtttl).exit_code, 0);
}

// --check is the conversion run without writing: it passes, silent, exactly
// when the conversion with the same options says nothing of a change.
TEST_F(CheckRun, PassesExactlyWhenTheConversionChangesNothing) {
  WriteFile(dir_ / "tune.imy",
            "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nMELODY:c2d3*6e1\r\n"
            "END:IMELODY\r\n");
  WriteFile(dir_ / "clean.imy",
            "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:clean\r\nBEAT:120\r\n"
            "MELODY:c2d3\r\nEND:IMELODY\r\n");
  const std::string lengths = "x:d=4,o=5,b=120:1c,16d,32e,c4,c7,8f.";
  struct Case {
    std::vector<std::string> args;  // the input last, "-" for `input`
    std::string input;
    bool changed;  // whether the conversion says it changes something
  };
  const Case cases[] = {
      // RTTTL's lengths, dots and octaves outside the Sendo text; kept in RTTTL.
      {{"--from=rtttl", "-"}, lengths, true},
      {{"--from=rtttl", "-f", "rtttl", "-"}, lengths, false},
      {{"--from=rtttl", "-f", "rtttl", "--transpose=3", "-"}, lengths, false},
      {{"--from=rtttl", "-f", "imelody", "-"}, lengths, false},
      {{"--from=rtttl", "-f", "alcatel", "-"}, "x:d=8,o=6:c,d,e", false},
      {{"--from=rtttl", "-f", "alcatel", "-"}, "x:d=8,o=6:c,d,e7", true},
      // A sound keeps every note.
      {{"--from=rtttl", "--wav=-", "-"}, "x:d=16,o=5,b=120:c,d,e,f,g,a,b,c6", false},
      {{"--from=rtttl", "--midi=-", "-"}, "x:d=4,o=5,b=120:32c,1d.,c8", false},
      // With the sound in a file, the Sendo text still goes to standard output.
      {{"--from=rtttl", "--midi=x.mid", "-"}, "x:d=4,o=5,b=120:32c,1d.,c8", true},
      // A phone's tempos, and the tempos any conversion writes.
      {{"--from=rtttl", "--phone=esphome", "-"}, "x:b=1:c6", true},
      {{"--from=rtttl", "--phone=esphome", "-"}, "x:b=300:c6", true},
      {{"--from=rtttl", "--phone=esphome", "-"}, "x:b=200:c6", false},
      {{"--from=rtttl", "--phone=nokia-3310", "-"}, "x:d=4,o=5,b=125:c,d", false},
      {{"--from=rtttl", "--phone=nokia-3310", "-"}, "x:d=4,o=5,b=120:c,d", true},
      {{"--from=rtttl", "--phone=nokia-3310", "-"}, "averylongname:d=4,o=5,b=125:c", true},
      // A buzzer's highest note, NOTE_DS8, and its lowest, 31 Hz.
      {{"--from=rtttl", "--phone=arduino-uno", "-"}, "x:d=4,o=8:c,d#", false},
      {{"--from=rtttl", "--phone=arduino-uno", "-"}, "x:d=4,o=8:c,e", true},
      {{"--from=rtttl", "--phone=arduino-uno", "-"}, "x:d=4,o=1:b", false},
      {{"--from=rtttl", "--phone=arduino-uno", "-"}, "x:d=4,o=0:a#", true},
      {{"--from=rtttl", "--phone=nokia-7110", "--fit=shift", "-"}, "x:d=4,o=8:c,e,g", true},
      // Keypad text and the Sendo text.
      {{"-"}, "1 2#8 3*88 0", false},
      {{"--octave=1", "-"}, "1 2 3*", true},
      {{"--transpose=2", "-"}, "1 2 3*", false},
      {{"-f", "alcatel", "--from=sendo", "-"}, "4c2 8#g3 2-", false},
      {{"--phone=alcatel-302", "--from=sendo", "-"}, std::string(60 * 5, ' ') + "8#g3", false},
      // iMelody files.
      {{"tune.imy"}, "", true},
      {{"-f", "imelody", "tune.imy"}, "", false},
      {{"-f", "imelody", "clean.imy"}, "", false},
      {{"-f", "rtttl", "clean.imy"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.input.substr(0, 40));
    const Result converted = Run(c.args, c.input);
    EXPECT_EQ(converted.exit_code, 0);
    EXPECT_EQ(converted.err != "", c.changed) << converted.err;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--check");
    const Result checked = Run(args, c.input);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.exit_code, c.changed ? 1 : 0);
    EXPECT_EQ(checked.err != "", c.changed) << checked.err;
  }
  // A shift that leaves the melody where it is changes nothing, though the
  // conversion says so.
  const std::vector<std::string> shift = {"--from=rtttl", "--phone=nokia-7110", "--fit=shift"};
  EXPECT_NE(Run(shift, "x:d=4,o=7:c,e,g").err.find("left where it is"), std::string::npos);
  std::vector<std::string> check = shift;
  check.push_back("--check");
  const Result checked = Run(check, "x:d=4,o=7:c,e,g");
  EXPECT_EQ(checked.exit_code, 0);
  EXPECT_EQ(checked.err, "");
}

TEST_F(CheckRun, SpeaksTheUsersLanguage) {
  // Place and order of the message stay as in English, while the name of the input, the wording
  // and the quotation marks change with the locale.
  const Result r = Run({"--check"}, "12", kFrenchUtf8);
  EXPECT_EQ(r.err,
            "entrée standard:1:2: avertissement : « 2 » juste après « 1 » est pris pour son "
            "séparateur et perdu\n");
}

TEST_F(CheckRun, RefusesWhatItCannotRead) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--phone=nokia-9000"},
                                             {"--transpose=128"},
                                             {"--transpose=1.5"},
                                             {"--octave=-11"},
                                             {"--fit=squeeze"}}) {
    const Result r = Run(args, "1");
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Run({"--phone=x"}).err,
            "quavix-convert: unknown phone 'x' (alcatel-302, sendo, nokia-composer, nokia-3310, "
            "nokia-7110, nokia-6233, ems-imelody, esphome, bluejay, generic-rtttl, flipper-zero, "
            "arduino-uno, marlin)\n"
            "Usage: quavix-convert [OPTION]... [FILE]...\n"
            "Try 'quavix-convert --help' for more information.\n");
  // A phone whose notation is not written needs --format.
  const Result unwritten = Run({"--phone=bluejay", "--from=sendo", "-f", "rtttl"}, "4c2");
  EXPECT_EQ(unwritten.exit_code, 0);
  EXPECT_EQ(Run({"--transpose=-200"}).err.substr(0, 81),
            "quavix-convert: invalid move '-200': a whole number from -127 to 127 is expected\n");
}

}  // namespace

}  // namespace quavix

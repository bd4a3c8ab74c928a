// Runs the built quavix-convert with --from and --format imelody and ott:
// the melodies read and written each way, -o by extension, the sound files
// made from them, what their readers and writers change, and their bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/run.h"

namespace quavix {

namespace {

class PhoneNotationRun : public ScratchDirTest {
 protected:
  Result Run(const std::vector<std::string>& args, const std::string& input,
             const std::string& locale = "C") {
    return RunHere(QUAVIX_CONVERT, args, input, locale);
  }
};

constexpr const char kNokiaRtttl[] = "Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a";
constexpr const char kNokiaSendo[] = "8e3 8d3 4#f2 4#g2 8#c3 8b2 4d2 4e2 8b2 8a2 4#c2 4e2 2a2 \n";
// The melody as iMelody writes it: a prefix on each note outside "*4", and
// "*4" on the first note back in it.
constexpr const char kNokiaImelody[] =
    "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:Nokia\r\nBEAT:225\r\n"
    "MELODY:*5e3*5d3*4#f2#g2*5#c3*4b3d2e2b3a3#c2e2a1\r\nEND:IMELODY\r\n";
// The ringing tone of the melody: its commands, the title "Nokia", one
// pattern of the scale, the tempo 225 and 13 notes.
const std::string kNokiaOtt(
    "\x02\x4a\x3a\x55\x39\xbd\xad\xa5\x84\x04\x00\x25\x26\xa2\xac\x26\xc4\x97\x41\x94\x28\x93"
    "\x12\x71\x84\xd0\x55\x07\x18\x69\x84\x90\x55\x06\x88\x00",
    36);

// An iMelody object around `melody`.
std::string Object(const std::string& melody, const std::string& header = "") {
  return "BEGIN:IMELODY\r\nVERSION:1.2\r\n" + header + "MELODY:" + melody + "\r\nEND:IMELODY\r\n";
}

TEST_F(PhoneNotationRun, ReadsAndWritesEachWay) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {{"--from=rtttl", "--format=imelody"}, kNokiaRtttl, kNokiaImelody},
      {{"--from=rtttl", "-f", "ott"}, kNokiaRtttl, kNokiaOtt},
      {{"--from=imelody"}, kNokiaImelody, kNokiaSendo},
      {{"--from=ott"}, kNokiaOtt, kNokiaSendo},
      {{"--from=imelody", "-f", "rtttl"}, kNokiaImelody, std::string(kNokiaRtttl) + "\n"},
      {{"--from=ott", "-f", "rtttl"}, kNokiaOtt, std::string(kNokiaRtttl) + "\n"},
      {{"--from=ott", "-f", "imelody"}, kNokiaOtt, kNokiaImelody},
      {{"--from=imelody", "-f", "ott"}, kNokiaImelody, kNokiaOtt},
      {{"--from=imelody", "-f", "alcatel"},
       kNokiaImelody,
       "3*88 2*88 4# 5# 1#*88 788 2 3 788 688 1# 3 68\n"},
      // The keypad's melody, named and timed as --name and --tempo say.
      {{"-f", "imelody", "--name=essai", "--tempo=160"},
       "1 2#8 3*88 0",
       "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:essai\r\nBEAT:160\r\n"
       "MELODY:c2#d1*5e3r2\r\nEND:IMELODY\r\n"},
      // LF lines, lower case, flats, a prefix kept up to the next one.
      {{"--from=imelody"},
       "begin:imelody\nmelody:&e2 *5c3 *4d3 r2\nend:imelody\n",
       "4#d2 8c3 8d2 4- \n"},
      // CR alone.
      {{"--from=imelody", "-f", "rtttl"},
       "BEGIN:IMELODY\rVERSION:1.2\rNAME:Mac\rBEAT:90\rMELODY:c3\re3\rEND:IMELODY\r",
       "Mac:d=4,o=5,b=90:8c,8e\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(PhoneNotationRun, TheOutputFilesExtensionChoosesTheNotation) {
  WriteFile(dir_ / "nokia.rtttl", kNokiaRtttl);
  for (const char* name : {"a.imy", "b.IMY"}) {
    ASSERT_EQ(Run({"--from=rtttl", "nokia.rtttl", "-o", name}, "").exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / name), kNokiaImelody);
  }
  for (const char* name : {"c.ott", "d.rng", "e.RNG"}) {
    ASSERT_EQ(Run({"--from=rtttl", "nokia.rtttl", "-o", name}, "").exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / name), kNokiaOtt);
  }
  // --format wins over the extension.
  ASSERT_EQ(Run({"--from=ott", "-f", "rtttl", "c.ott", "-o", "f.imy"}, "").exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "f.imy"), std::string(kNokiaRtttl) + "\n");
}

TEST_F(PhoneNotationRun, PlaysThemIntoSoundFiles) {
  WriteFile(dir_ / "nokia.ott", kNokiaOtt);
  WriteFile(dir_ / "nokia.imy", kNokiaImelody);
  ASSERT_EQ(Run({"--from=rtttl", "--midi=rtttl.mid", "--wav=rtttl.wav"}, kNokiaRtttl).exit_code, 0);
  for (const char* from : {"ott", "imelody"}) {
    SCOPED_TRACE(from);
    const std::string input = std::string("nokia.") + (from[0] == 'o' ? "ott" : "imy");
    const Result r = Run({std::string("--from=") + from, "--midi=a.mid", "--wav=a.wav", input}, "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, kNokiaSendo);
    // Their tempo (225, 266,667 microseconds a quarter) and name, as RTTTL's.
    EXPECT_EQ(ReadFile(dir_ / "a.mid"), ReadFile(dir_ / "rtttl.mid"));
    EXPECT_NE(ReadFile(dir_ / "a.mid").find("\xFF\x51\x03\x04\x11\xAB"), std::string::npos);
    EXPECT_EQ(ReadFile(dir_ / "a.wav"), ReadFile(dir_ / "rtttl.wav"));
  }
  // The sound alone on standard output.
  const Result r = Run({"--from=ott", "--midi=-", "nokia.ott"}, "");
  EXPECT_EQ(r.out, ReadFile(dir_ / "rtttl.mid"));
}

TEST_F(PhoneNotationRun, SaysThatARepeatIsPlayedAsAndroidPlaysIt) {
  // "@2": three times in all, as Android plays it; "@0" once.
  Result r = Run({"--from=imelody"}, Object("(c3@2)(d3@1)(e3@0)"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "8c2 8c2 8c2 8d2 8d2 8e2 \n");
  // Each where the first is written.
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 3, column 23: 1 endless repeat played once\n"
            "quavix-convert: standard input, line 3, column 11: 2 repeats \"(...@n)\" played once "
            "and then n times again, as Android plays them; some players play them n times in "
            "all; the first here\n");
  r = Run({"--from=imelody"}, Object("(c3@2)"), kFrenchUtf8);
  EXPECT_EQ(r.err,
            "quavix-convert: entrée standard, ligne 3, colonne 11 : 1 répétition « (...@n) » jouée "
            "une fois puis encore n fois, comme Android la joue ; certains lecteurs la jouent n "
            "fois en tout\n");
  // -q says nothing of it.
  EXPECT_EQ(Run({"-q", "--from=imelody"}, Object("(c3@2)")).err, "");
}

TEST_F(PhoneNotationRun, SaysWhatTheirWritersChanged) {
  // The ringing tone's 32 tempi; iMelody's BEAT: without one is 120.
  const char kNearest[] =
      "quavix-convert: standard input, line 1: tempo %s written as %s, the "
      "nearest that the output notation has\n";
  const auto nearest = [&](const char* from, const char* to) {
    char text[200];
    std::snprintf(text, sizeof text, kNearest, from, to);
    return std::string(text);
  };
  Result r = Run({"-f", "ott", "--tempo=130"}, "1 2");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, nearest("130", "125"));
  r = Run({"--from=imelody", "-f", "ott"}, Object("c2"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, nearest("120", "125"));
  EXPECT_EQ(Run({"--from=ott", "-f", "rtttl"}, r.out).out, "quavix:d=4,o=5,b=125:c\n");
  // iMelody writes every tempo that is played.
  r = Run({"-f", "imelody", "--tempo=130"}, "1 2");
  EXPECT_EQ(r.err, "");
}

TEST_F(PhoneNotationRun, ReadAndWriteTheLargestTheyHold) {
  // A ringing tone holds 255 patterns of 255 instructions, each pattern's
  // tempo and scale and 253 notes; one note more does not fit.
  std::string sendo;
  for (int i = 0; i < 255 * 253; ++i) sendo += "8c2 ";
  Result r = Run({"--from=sendo", "-f", "ott", "-o", "most.ott"}, sendo);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = Run({"--from=ott", "most.ott"}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, sendo + "\n");
  r = Run({"--from=sendo", "-f", "ott", "-o", "more.ott"}, sendo + "8d2");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "quavix-convert: standard input, line 1: 64516 notes and rests, too many for the "
            "output notation: nothing written\n"
            "quavix-convert: more.ott: not written, since not everything could be converted\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "more.ott"));

  // iMelody: 8192 notes and rests are read, repeats played.
  std::string melody;
  for (int i = 0; i < 8192; ++i) melody += "c3";
  r = Run({"--from=imelody", "-f", "alcatel"}, Object(melody));
  EXPECT_EQ(r.exit_code, 0);
  // One more, by a note or by a repeat's count: the count and the limit.
  struct Case {
    std::string melody;
    std::string err;
  };
  const Case cases[] = {
      {melody + "d3",
       "line 3, column 16392: \"d3\" makes 8193 notes and rests, more than the 8192 that are "
       "read"},
      {"(c2@8192)",
       "line 3, column 11: \"@8192\" makes 8193 notes and rests, more than the 8192 that are "
       "read"},
      {"(c2@10000)",
       "line 3, column 11: \"@10000\" makes 10001 notes and rests, more than the 8192 that are "
       "read"},
      {"c2 (d2@99999999999999999999)",
       "line 3, column 14: \"@999999999999999\" makes more notes and rests than the 8192 that "
       "are read"},
  };
  for (const Case& c : cases) {
    r = Run({"--from=imelody", "-f", "alcatel"}, Object(c.melody));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "quavix-convert: standard input, " + c.err + "\n");
  }
}

// Each notation writes a name its own way, with a warning when that changes
// it: iMelody's NAME: holds any character, a ringing tone's title 15 of
// ISO-8859-1, RTTTL 10 of ASCII; a letter a notation lacks is its base
// letter. Names are counted in characters.
TEST_F(PhoneNotationRun, EachNotationWritesANameItsOwnWay) {
  const std::string name = "été café long name here";
  const std::string imelody = Object("c2", "NAME:" + name + "\r\nBEAT:125\r\n");
  const auto changed = [](const std::string& to) {
    return "quavix-convert: standard input, line 1: name \"été café long name here\" written as "
           "\"" +
           to + "\", as the output notation writes names\n";
  };
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;  // its first line
    std::string err;
  };
  const Case cases[] = {
      {{"--from=imelody", "-f", "imelody"}, imelody, "BEGIN:IMELODY", ""},
      {{"--from=imelody", "-f", "rtttl"},
       imelody,
       "etecafelon:d=4,o=5,b=125:c",
       changed("etecafelon")},
      {{"--from=imelody", "-f", "rtttl", "--name=Łódź"},
       imelody,
       "Lodz:d=4,o=5,b=125:c",
       "quavix-convert: standard input, line 1: name \"Łódź\" written as \"Lodz\", as the output "
       "notation writes names\n"},
      {{"--from=rtttl", "-f", "rtttl"},
       "nameééééééééé:d=4:c",
       "nameeeeeee:d=4,o=5,b=63:c6",
       "quavix-convert: standard input, line 1: name \"nameééééééééé\" written as \"nameeeeeee\", "
       "as the output notation writes names\n"},
      // A phone's length, in characters.
      {{"--from=imelody", "-f", "imelody", "--phone=nokia-3310"},
       imelody,
       "BEGIN:IMELODY",
       "quavix-convert: standard input, line 1: name of 23 characters cut to the 10 that "
       "nokia-3310 takes\n"},
      {{"--from=rtttl", "--check", "--phone=nokia-3310"},
       "nameééééééééé:d=4:c",
       "",
       "standard input:1:1: warning: the name \"nameééééééééé\" would be written "
       "\"nameeeeeee\", as the output notation writes names\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.out.substr(0, r.out.find_first_of("\r\n")), c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // The iMelody's NAME: whole, the phone's cut at a character.
  EXPECT_NE(Run({"--from=imelody", "-f", "imelody"}, imelody).out.find("\r\nNAME:" + name + "\r\n"),
            std::string::npos);
  EXPECT_NE(Run({"--from=imelody", "-f", "imelody", "--phone=nokia-3310"}, imelody)
                .out.find("\r\nNAME:été café l\r\n"),
            std::string::npos);
  // The ringing tone's title, read back.
  const Result ott = Run({"--from=imelody", "-f", "ott"}, imelody);
  EXPECT_EQ(ott.err, changed("été café long n"));
  EXPECT_NE(Run({"--from=ott", "-f", "imelody"}, ott.out).out.find("\r\nNAME:été café long n\r\n"),
            std::string::npos);
}

// The warnings of a whole input, an iMelody or a ringing tone, say where the
// first note they count is, as its errors do: the line and column of a
// text, the byte of a file. A melody of one line keeps its line alone.
TEST_F(PhoneNotationRun, WarningsOfAWholeInputSayWhereTheirFirstNoteIs) {
  const std::string imelody = Object("c2 d2\r\n*5e2 *7f2 *8g2\r\n r2 *0a2");
  const Result fitted = Run({"--from=imelody"}, imelody);
  EXPECT_EQ(fitted.exit_code, 0);
  EXPECT_EQ(fitted.err,
            "quavix-convert: standard input, line 4, column 6: 1 note raised by 4 octaves, 2 "
            "notes lowered by 2 to 3 octaves, the first here\n");
  // One note: no "first".
  EXPECT_EQ(Run({"--from=imelody"}, Object("c2\r\n  r2 *7f2")).err,
            "quavix-convert: standard input, line 4, column 6: 1 note lowered by 2 octaves\n");
  // A no-break space pasted before the note: the column in characters.
  EXPECT_EQ(Run({"--from=imelody"}, Object("c2\xC2\xA0*7f2")).err,
            "quavix-convert: standard input, line 3, column 11: 1 note lowered by 2 octaves\n");
  // The ringing tone of a melody with a 32nd note, which the phones play as
  // an eighth: the byte of its note instruction.
  const Result ott = Run({"--from=rtttl", "-f", "ott"}, "a:d=4,o=5:c,d,32e");
  ASSERT_EQ(ott.exit_code, 0) << ott.err;
  const Result back = Run({"--from=ott"}, ott.out);
  EXPECT_EQ(back.out, "4c2 4d2 8e2 \n");
  EXPECT_EQ(back.err,
            "quavix-convert: standard input, byte 12: 1 sixteenth or thirty-second note played as "
            "an eighth note\n");
  // RTTTL, one melody a line: the line, as before.
  EXPECT_EQ(Run({"--from=rtttl", "--lines"}, "a:d=4:c\nb:d=4:c,1d\n").err,
            "quavix-convert: standard input, line 2: 1 whole note played as a half note\n");
}

TEST_F(PhoneNotationRun, ReadsAnImelodyFromAWholeInput) {
  // Its lines are one melody: not one melody a line.
  const Result r = Run({"--from=imelody", "--lines"}, Object("c2"));
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "quavix-convert: --from=imelody reads each file whole: not with --lines");
}

}  // namespace

}  // namespace quavix

/*
 * Checks the RTTTL writer and its helpers against literal cases: notes put out as text, names
 * reduced to what a title may hold, and dots moved ahead of octave digits. Some input notes come
 * from Sendo words through Notes, which reports a test failure of its own when a word cannot be
 * read. Two tests also pass through ReadRtttl, so that what is written must come back as the same
 * notes.
 */
#include "notation/rtttl.h"

#include <gtest/gtest.h>

#include <string>

#include "notation/testing/notes.h"

namespace quavix {

namespace {

TEST(RtttlLine, WritesEveryNoteForm) {
  struct Case {
    const char* sendo;
    const char* notes;
  };
  // The header sets d=4 and o=5, so a length of 4 and an octave of 5 are left out of each note.
  // Sendo's octaves 2 and 3 are RTTTL's 5 and 6: "4c2" gives a bare "c", "8c3" gives "8c6".
  const Case cases[] = {
      {"4c2 ", "c"},
      {"2c2 ", "2c"},
      {"8c3 ", "8c6"},
      {"4#d2 2#f3 8#a2 ", "d#,2f#6,8a#"},
      {"4- 2- 8- ", "p,2p,8p"},
      {"4a2 4b2 4a3 4b3 ", "a,b,a6,b6"},
      // The sharps of e and b become the notes they sound.
      {"4#e2 2#e3 4#b2 8#b3 ", "f,2f6,c6,8c7"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RtttlLine("air", Notes(c.sendo), 125), std::string("air:d=4,o=5,b=125:") + c.notes)
        << c.sendo;
  }
}

TEST(RtttlLine, WritesWhatItReadsOutsideThePhonesRange) {
  // Lengths 1 to 32, octaves 4 to 7 and dots, read and written again.
  const char* line = "air:d=4,o=5,b=125:1c4,16d#7,32p,c6.,8p.,2a.,b";
  const TuneRead read = ReadRtttl(line);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(RtttlLine("air", read.tune.notes, 125), line);
}

TEST(RtttlLine, CarriesTempoAndReducedName) {
  EXPECT_EQ(RtttlLine("la:vie,en rose", Notes("8g2 "), 63), "lavieenros:d=4,o=5,b=63:8g");
}

TEST(RtttlName, KeepsWhatRtttlAllows) {
  struct Case {
    const char* wanted;
    const char* name;
  };
  // Some literals are in two pieces because a hex escape takes in every hex digit after it, so an
  // "e" or "d" straight after would join the escape. The cut to ten characters comes after letters
  // are replaced: six sharp s make twelve "s", of which ten stay.
  const Case cases[] = {
      {"Nokia", "Nokia"},
      {"abcdefghijklmn", "abcdefghij"},
      {"a:b,c d\te", "abcde"},
      // A letter beyond ASCII as its base letter; what has none left out.
      {"m\xC3\xA9lodie", "melodie"},
      {"\xC3\xA9t\xC3\xA9 caf\xC3\xA9", "etecafe"},
      {"Stra\xC3\x9F"
       "e \xC5\x92uvre",
       "StrasseOEu"},
      {"\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F", "ssssssssss"},
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE2\x82\xAC",
       "Lodz"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "quavix"},
      {"caf\xE9", "caf"},  // ISO-8859-1, not UTF-8
      {"", "quavix"},
      {":, ,:", "quavix"},
      {"12345678901", "1234567890"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtttlName(c.wanted), c.name) << c.wanted;
}

TEST(RtttlNameOfFile, TakesTheBaseNameWithoutExtension) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Only the last extension goes, so "lettre.a.elise.txt" keeps its inner dots until the cut at
  // ten. A dot that starts the base name begins no extension.
  const Case cases[] = {
      {"sonnerie.txt", "sonnerie"}, {"airs/lettre.a.elise.txt", "lettre.a.e"},
      {"/home/x.y/chant", "chant"}, {".cache", ".cache"},
      {"dir/:,.txt", "quavix"},     {"une tres longue sonnerie.txt", "unetreslon"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtttlNameOfFile(c.path), c.name) << c.path;
}

TEST(DotsBeforeOctaves, PutsTheDotBeforeTheOctaveWhereThereIsOne) {
  // A dot moves only when an octave digit stands before it: "c6." becomes "c.6", while "8d." and
  // "16p." stay.
  EXPECT_EQ(DotsBeforeOctaves("x:d=4,o=5,b=120:c6.,8d.,e6,16p.,32#f7."),
            "x:d=4,o=5,b=120:c.6,8d.,e6,16p.,32#f.7");
  // The settings are no notes.
  EXPECT_EQ(DotsBeforeOctaves("a5.:d=4,o=5,b=125:"), "a5.:d=4,o=5,b=125:");
  EXPECT_EQ(DotsBeforeOctaves("no notes"), "no notes");
  // A dotted eighth c of RTTTL's octave 6, read back the same either way.
  Note dotted;
  // The letter stays at Note's default, which the "c" expected below relies on.
  dotted.length = 8;
  dotted.dots = 1;
  dotted.octave = 3;
  const std::string line = RtttlLine("x", {dotted}, 125);
  EXPECT_EQ(line, "x:d=4,o=5,b=125:8c6.");
  EXPECT_EQ(DotsBeforeOctaves(line), "x:d=4,o=5,b=125:8c.6");
  EXPECT_EQ(ReadRtttl(DotsBeforeOctaves(line)).tune.notes, std::vector<Note>{dotted});
}

}  // namespace

}  // namespace quavix

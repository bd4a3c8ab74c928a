/*
 * Feeds text to ReadRtttl and checks either the tune it gives or the error it reports. Notes
 * mostly go through Shown, which writes them with every default filled in, so one string
 * comparison covers length, dot, letter, sharp and octave. The last test carries the notes on
 * through Fit and SendoText, tying RTTTL's octave numbers to those of the Sendo text.
 */
#include "notation/rtttl.h"

#include <gtest/gtest.h>

#include <string>

#include "melody/fit.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

// The notes as "LENGTH[.]LETTER[#]OCTAVE" or "LENGTH[.]p", the octave in
// RTTTL's numbering, one space after each.
std::string Shown(const TuneRead& melody) {
  // Without this an error would look like an empty tune, and the cases that expect "" would pass
  // on it.
  if (!melody.ok()) return "error at " + std::to_string(melody.error.column);
  std::string text;
  for (const Note& n : melody.tune.notes) {
    text += std::to_string(n.length);
    if (n.dots == 1) text += '.';
    if (n.rest) {
      text += 'p';
    } else {
      text += n.letter;
      if (n.sharp) text += '#';
      // A Note's octave is three below RTTTL's: 2 prints as 5, and a6 is held as 3.
      text += std::to_string(n.octave + 3);
    }
    text += ' ';
  }
  return text;
}

TEST(ReadRtttl, ReadsAMelodyAsWrittenInTheWild) {
  const TuneRead m = ReadRtttl(
      "The Simpsons:d=4,o=5,b=160:c.6,e6,f#6,8a6,g.6,e6,c6,8a,8f#,8f#,8f#,2g,8p,8p,8f#,8f#,8f#,"
      "8g,a#.,8c6,8c6,8c6,c6");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.tune.name, "The Simpsons");
  EXPECT_EQ(m.tune.tempo, 160);
  // Notes without a length take d=4 and those without an octave take o=5: "c.6" shows as "4.c6"
  // and "8a" as "8a5".
  EXPECT_EQ(Shown(m),
            "4.c6 4e6 4f#6 8a6 4.g6 4e6 4c6 8a5 8f#5 8f#5 8f#5 2g5 8p 8p 8f#5 8f#5 8f#5 8g5 4.a#5 "
            "8c6 8c6 8c6 4c6 ");
}

TEST(ReadRtttl, SaysWhereEachNoteIsWritten) {
  const TuneRead m = ReadRtttl("x:d=4:c, 8d ,\n p.,e");
  ASSERT_TRUE(m.ok());
  // Offsets count bytes from 0 and skip the blanks before a note: the 8 of "8d" is byte 9, the p
  // after the line break is byte 15.
  EXPECT_EQ(m.tune.offsets, (std::vector<std::size_t>{6, 9, 15, 18}));
  EXPECT_TRUE(ReadRtttl("x:d=4:c,9").tune.offsets.empty());
}

TEST(ReadRtttl, ReadsEveryNoteForm) {
  struct Case {
    const char* text;
    const char* notes;
  };
  const Case cases[] = {
      // Settings left out: d=4, o=6, b=63.
      {"a::c,d", "4c6 4d6 "},
      {"a:b=100:c", "4c6 "},
      {":d=8:c", "8c6 "},
      {"a:o=4,d=16:c,2c7,32p,1e", "16c4 2c7 32p 1e4 "},
      // Dots after the length, the letter, the sharp or the octave.
      {"a:d=8,o=5:c.,.c,c#.6,c6.,4.p,p.", "8.c5 8.c5 8.c#6 8.c6 4.p 8.p "},
      // Upper case, h for b, spaces and line breaks everywhere, a last comma.
      {" Air : D = 8 , O=5 , B=125 :\r\n  C# , H6,\n 2P ,\tA ,", "8c#5 8b6 2p 8a5 "},
      {"a:d=4:", ""},
      {"a:d=4:  ", ""},
      {"", ""},
      {" \r\n", ""},
      // e# and b# are read as written.
      {"a::e#5,b#7", "4e#5 4b#7 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ReadRtttl(c.text)), c.notes) << c.text;
  EXPECT_EQ(ReadRtttl("a::c").tune.tempo, kRtttlDefaultTempo);
  EXPECT_EQ(ReadRtttl(" Air : D = 8 , O=5 , B=125 :c").tune.tempo, 125);
  EXPECT_EQ(ReadRtttl(" Air : D = 8 , O=5 , B=125 :c").tune.name, "Air");
}

TEST(ReadRtttl, NamesLineColumnAndTheBadToken) {
  using Kind = TextError::Kind;
  struct Case {
    const char* text;
    Kind kind;
    std::size_t line;
    std::size_t column;
    const char* token;
  };
  // Blanks around a token are left out of it, so "o=8" starts at column 10. An empty place between
  // commas is reported as the comma that ends it, column 8 in "air::c,,d". A note token runs to
  // the next comma, so "c:d" comes back whole, as does a second tune on the next line.
  const Case cases[] = {
      {"4c2 4d2", Kind::kRtttlSections, 1, 1, "4c2 4d2"},
      {"\n:", Kind::kRtttlSections, 2, 1, ":"},
      {"  air:d=4", Kind::kRtttlSections, 1, 3, "air:d=4"},
      {"air:d=3:c", Kind::kRtttlSetting, 1, 5, "d=3"},
      {"air:d=4, o=8:c", Kind::kRtttlSetting, 1, 10, "o=8"},
      {"air:b=0:c", Kind::kRtttlSetting, 1, 5, "b=0"},
      {"air:b=:c", Kind::kRtttlSetting, 1, 5, "b="},
      {"air:l=15:c", Kind::kRtttlSetting, 1, 5, "l=15"},
      {"air:d8:c", Kind::kRtttlSetting, 1, 5, "d8"},
      {"air:b=12345:c", Kind::kRtttlSetting, 1, 5, "b=12345"},
      {"air::c,x", Kind::kRtttlNote, 1, 8, "x"},
      {"air::c,\n  3c", Kind::kRtttlNote, 2, 3, "3c"},
      {"air::c,64c", Kind::kRtttlNote, 1, 8, "64c"},
      {"air::c8", Kind::kRtttlNote, 1, 6, "c8"},
      {"air::c3", Kind::kRtttlNote, 1, 6, "c3"},
      {"air::8.c.", Kind::kRtttlNote, 1, 6, "8.c."},
      {"air::p#", Kind::kRtttlNote, 1, 6, "p#"},
      {"air::8", Kind::kRtttlNote, 1, 6, "8"},
      {"air::c d", Kind::kRtttlNote, 1, 6, "c d"},
      {"air::c,,d", Kind::kRtttlNote, 1, 8, ","},
      {"air::,c", Kind::kRtttlNote, 1, 6, ","},
      {"air::c:d", Kind::kRtttlNote, 1, 6, "c:d"},
      {"air::c\nbis:d=4:c", Kind::kRtttlNote, 1, 6, "c\nbis:d=4:c"},
  };
  for (const Case& c : cases) {
    const TuneRead m = ReadRtttl(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(m.ok());
    // In "air::c,x" the c is valid, but no partial tune may come back with an error.
    EXPECT_TRUE(m.tune.notes.empty());
    EXPECT_EQ(m.error.kind, c.kind);
    EXPECT_EQ(m.error.line, c.line);
    EXPECT_EQ(m.error.column, c.column);
    EXPECT_EQ(m.error.token, c.token);
  }
}

TEST(ReadRtttl, OctavesFiveAndSixAreTheSendoOctaves) {
  const TuneRead m = ReadRtttl("a:d=8:a5,a6,2c#5,p,b6");
  ASSERT_TRUE(m.ok());
  // Octaves 5 and 6 become 2 and 3, the two that Sendo writes, so the fit has nothing to change.
  const FittedMelody fitted = Fit(m.tune.notes, kPhonesTarget);
  EXPECT_EQ(SendoText(fitted.notes), "8a2 8a3 2#c2 8- 8b3 ");
  EXPECT_EQ(fitted.counts.changed, 0);
}

}  // namespace

}  // namespace quavix

/*
 * Checks ReadRtttl on literal texts and on corpus files. Shown renders a result as one string, so
 * that lengths, dots, sharps and octaves are compared together, while names, tempos, offsets,
 * errors and remarks are checked on the result itself. Fixture loads the corpus melodies, each of
 * which is read beside its counterpart in standard/. The last test carries the notes on through
 * Fit and SendoText, to tie the octave numbering of the two notations together.
 */
#include "notation/rtttl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "melody/fit.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

// The notes as "LENGTH[.]LETTER[#]OCTAVE" or "LENGTH[.]p", the octave in
// RTTTL's numbering, one space after each.
std::string Shown(const TuneRead& melody) {
  // A failed read has its notes cleared; without this line it would look like a melody without
  // notes, which some cases expect.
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
      // Undoes the reader's shift: c6 is stored with octave 3 and shown as 6.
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
  // "c.6" has no length and takes d=4, "8a" has no octave and takes o=5, and "a#." takes both.
  EXPECT_EQ(Shown(m),
            "4.c6 4e6 4f#6 8a6 4.g6 4e6 4c6 8a5 8f#5 8f#5 8f#5 2g5 8p 8p 8f#5 8f#5 8f#5 8g5 4.a#5 "
            "8c6 8c6 8c6 4c6 ");
}

TEST(ReadRtttl, SaysWhereEachNoteIsWritten) {
  const TuneRead m = ReadRtttl("x:d=4:c, 8d ,\n p.,e");
  ASSERT_TRUE(m.ok());
  // "x:d=4:" fills bytes 0 to 5, so c is at 6. The offsets point at the note itself, past the
  // spaces and the line break before it.
  EXPECT_EQ(m.tune.offsets, (std::vector<std::size_t>{6, 9, 15, 18}));
  // The "9" has no letter, and this one bad note drops the offset of the good c as well.
  EXPECT_TRUE(ReadRtttl("x:d=4:c,9").tune.offsets.empty());
}

TEST(ReadRtttl, ReadsEveryNoteForm) {
  struct Case {
    const char* text;
    const char* notes;
  };
  // Two colons are needed even with nothing between them, as in "a::c". The blank texts have none
  // and still read well, because the reader returns before it looks for colons.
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
  // Shown leaves out tempo and name, so they are checked apart.
  EXPECT_EQ(ReadRtttl("a::c").tune.tempo, kRtttlDefaultTempo);
  EXPECT_EQ(ReadRtttl(" Air : D = 8 , O=5 , B=125 :c").tune.tempo, 125);
  EXPECT_EQ(ReadRtttl(" Air : D = 8 , O=5 , B=125 :c").tune.name, "Air");
}

// Each text holds a single bad token, so these cases also show that one mistake does not bring on
// further errors.
TEST(ReadRtttl, NamesLineColumnAndTheBadToken) {
  using Kind = TextError::Kind;
  struct Case {
    const char* text;
    Kind kind;
    std::size_t line;
    std::size_t column;
    const char* token;
  };
  // Columns count from 1: after "air:" a setting starts at 5, after "air::" a note starts at 6.
  // "168g" fails as no power of two, "256c" as too long. "c10" takes 1 as its octave and leaves
  // the 0 over. An empty note is reported as the comma that ends it. Colons after the second
  // belong to the notes, so "c:d" is one bad note.
  const Case cases[] = {
      {"4c2 4d2", Kind::kRtttlSections, 1, 1, "4c2 4d2"},
      {"\n:", Kind::kRtttlSections, 2, 1, ":"},
      {"  air:d=4", Kind::kRtttlSections, 1, 3, "air:d=4"},
      {"air:d=3:c", Kind::kRtttlSetting, 1, 5, "d=3"},
      {"air:d=4, o=10:c", Kind::kRtttlSetting, 1, 10, "o=10"},
      {"air:d=256:c", Kind::kRtttlSetting, 1, 5, "d=256"},
      {"air:b=0:c", Kind::kRtttlSetting, 1, 5, "b=0"},
      {"air:b=:c", Kind::kRtttlSetting, 1, 5, "b="},
      {"air:b=bpm:c", Kind::kRtttlSetting, 1, 5, "b=bpm"},
      {"air:b=80bpmx:c", Kind::kRtttlSetting, 1, 5, "b=80bpmx"},
      {"air:b=80 b:c", Kind::kRtttlSetting, 1, 5, "b=80 b"},
      {"air:l=16:c", Kind::kRtttlSetting, 1, 5, "l=16"},
      {"air:s=x:c", Kind::kRtttlSetting, 1, 5, "s=x"},
      {"air:s=:c", Kind::kRtttlSetting, 1, 5, "s="},
      {"air:x=1:c", Kind::kRtttlSetting, 1, 5, "x=1"},
      {"air:d8:c", Kind::kRtttlSetting, 1, 5, "d8"},
      {"air:b=12345:c", Kind::kRtttlSetting, 1, 5, "b=12345"},
      {"air::c,x", Kind::kRtttlNote, 1, 8, "x"},
      {"air::c,\n  3c", Kind::kRtttlNote, 2, 3, "3c"},
      {"air::c,256c", Kind::kRtttlNote, 1, 8, "256c"},
      {"air::168g", Kind::kRtttlNote, 1, 6, "168g"},
      {"air::g28a6", Kind::kRtttlNote, 1, 6, "g28a6"},
      {"air::2  a", Kind::kRtttlNote, 1, 6, "2  a"},
      {"air::2\xC2\xA0"
       "a",
       Kind::kRtttlNote, 1, 6,
       "2\xC2\xA0"
       "a"},
      {"air::c10", Kind::kRtttlNote, 1, 6, "c10"},
      {"air::8.c.", Kind::kRtttlNote, 1, 6, "8.c."},
      {"air::p#", Kind::kRtttlNote, 1, 6, "p#"},
      {"air::p_", Kind::kRtttlNote, 1, 6, "p_"},
      {"air::#p", Kind::kRtttlNote, 1, 6, "#p"},
      {"air::#c#", Kind::kRtttlNote, 1, 6, "#c#"},
      {"air::c_#", Kind::kRtttlNote, 1, 6, "c_#"},
      {"air::_c", Kind::kRtttlNote, 1, 6, "_c"},
      {"air::#", Kind::kRtttlNote, 1, 6, "#"},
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
    // Holds even where a good note comes first, as in "air::c,x".
    EXPECT_TRUE(m.tune.notes.empty());
    EXPECT_EQ(m.error.kind, c.kind);
    EXPECT_EQ(m.error.line, c.line);
    EXPECT_EQ(m.error.column, c.column);
    // The token is given as it was written: the pasted space in "2\xC2\xA0a" comes back as its own
    // two bytes, not as a plain space.
    EXPECT_EQ(m.error.token, c.token);
    EXPECT_TRUE(m.further_errors.empty());
  }
}

// As a compiler does, the reader goes on after a bad setting or note to the
// next comma: every bad token, in order, the first as the error.
TEST(ReadRtttl, SaysEveryBadTokenNotOnlyTheFirst) {
  // Good items stand between the bad ones, so the reader must pick up again after each error. The
  // empty note between "d" and "e.6." counts as one, and the pasted space after "e.6." is trimmed
  // from its token.
  const TuneRead m = ReadRtttl("air:d=3,o=5,b=x:c,zz,\r\n  8q, d,,e.6.\xC2\xA0,8.c#");
  EXPECT_FALSE(m.ok());
  EXPECT_TRUE(m.tune.notes.empty());
  EXPECT_TRUE(m.tune.offsets.empty());
  struct Place {
    std::size_t line;
    std::size_t column;
    std::string token;
    TextError::Kind kind;
  };
  // Puts the first error ahead of the others, so that the whole order can be compared as one list.
  std::vector<Place> places = {{m.error.line, m.error.column, m.error.token, m.error.kind}};
  for (const TextError& e : m.further_errors) places.push_back({e.line, e.column, e.token, e.kind});
  using Kind = TextError::Kind;
  const std::vector<Place> expected = {
      {1, 5, "d=3", Kind::kRtttlSetting}, {1, 13, "b=x", Kind::kRtttlSetting},
      {1, 19, "zz", Kind::kRtttlNote},    {2, 3, "8q", Kind::kRtttlNote},
      {2, 9, ",", Kind::kRtttlNote},      {2, 10, "e.6.", Kind::kRtttlNote},
  };
  // Stops here on a mismatch, since the loop indexes both lists by the same `i`.
  ASSERT_EQ(places.size(), expected.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(places[i].line, expected[i].line);
    EXPECT_EQ(places[i].column, expected[i].column);
    EXPECT_EQ(places[i].token, expected[i].token);
    EXPECT_EQ(places[i].kind, expected[i].kind);
  }
  // A text of nothing but bad notes: the reader stops at the most it says.
  std::string bad = "air::";
  // The number of bad notes must stay above kMaxReadErrors, or the reader would reach the end of
  // the text before its limit.
  for (int i = 0; i < 300; ++i) bad += "x,";
  const TuneRead many = ReadRtttl(bad);
  // The 1 is `error` itself, which is not in `further_errors`.
  EXPECT_EQ(1 + many.further_errors.size(), kMaxReadErrors);
  // Each "x," is two characters wide, so the errors stand at columns 6, 8, 10 and so on.
  EXPECT_EQ(many.further_errors.back().column, 6 + 2 * (kMaxReadErrors - 1));
  // Without the colons there is nothing to go on with.
  EXPECT_TRUE(ReadRtttl("c,zz,8q").further_errors.empty());
}

// The file of notation/testing/corpus/rtttl.
std::string Fixture(const std::string& name) {
  // Binary mode keeps line breaks and unusual bytes as they are in the file. A file that cannot be
  // opened gives an empty string.
  std::ifstream in(std::string(QUAVIX_CORPUS) + "/rtttl/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReadRtttl, ReadsTheDialectsOfTheCollectionsAsTheirStandardForm) {
  using Kind = ReadRemark::Kind;
  struct Case {
    // The melody in the wild, and in standard/ the same as strict players
    // take it, but for octaves and lengths that have no other spelling.
    const char* file;
    // In the order the reader adds them, since they are compared by index: sharps before the
    // letter, underscored sharps, style, loops.
    std::vector<ReadRemark> remarks;
  };
  // For sharps the numbers are how many notes, then line and column of the first. Style and loops
  // have no place, hence 0 and 0, and the count for loops is the value of l=.
  const Case cases[] = {
      {"underscore_sharps.rtttl", {{Kind::kSharpsUnderscored, 9, 1, 28}}},
      {"sharp_before.rtttl", {{Kind::kSharpsBefore, 6, 1, 25}}},
      {"low_octaves.rtttl", {}},
      {"high_octaves.rtttl", {}},
      {"tempo_unit.rtttl", {}},
      {"extended_settings.rtttl",
       {{Kind::kStyleIgnored, 1, 0, 0}, {Kind::kLoopsPlayedOnce, 15, 0, 0}}},
      {"short_lengths.rtttl", {}},
      {"settings_order.rtttl", {}},
      {"pasted_spaces.rtttl", {}},
      {"windows_1252_spaces.rtttl", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = Fixture(c.file);
    // An empty text reads as a valid melody without notes, so a missing file has to be caught
    // before the reading.
    ASSERT_FALSE(text.empty());
    const TuneRead dialect = ReadRtttl(text);
    const TuneRead standard = ReadRtttl(Fixture(std::string("standard/") + c.file));
    ASSERT_TRUE(dialect.ok()) << dialect.error.token;
    ASSERT_TRUE(standard.ok()) << standard.error.token;
    EXPECT_EQ(Shown(dialect), Shown(standard));
    EXPECT_EQ(dialect.tune.tempo, standard.tune.tempo);
    EXPECT_EQ(dialect.tune.name, standard.tune.name);
    // The standard form must itself be free of anything the reader remarks on, or it would be no
    // measure for the dialect.
    EXPECT_TRUE(standard.remarks.empty());
    // Must hold before the loop, which indexes both lists up to the expected size.
    ASSERT_EQ(dialect.remarks.size(), c.remarks.size());
    for (std::size_t k = 0; k < c.remarks.size(); ++k) {
      EXPECT_EQ(dialect.remarks[k].kind, c.remarks[k].kind);
      EXPECT_EQ(dialect.remarks[k].count, c.remarks[k].count);
      EXPECT_EQ(dialect.remarks[k].line, c.remarks[k].line);
      EXPECT_EQ(dialect.remarks[k].column, c.remarks[k].column);
    }
  }
}

TEST(ReadRtttl, ReadsEveryOctaveAndLengthOfTheWild) {
  struct Case {
    const char* text;
    const char* notes;
  };
  // The first two cases set the default octave to one end of the range and write the other end on
  // a note, so both ways of giving an octave are tried at 0 and at 9.
  const Case cases[] = {
      {"a:o=0:c,b9", "4c0 4b9 "},
      {"a:o=9,d=128:c,64.d0", "128c9 64.d0 "},
      {"a:d=64:8c,p,128c#", "8c6 64p 128c#6 "},
      // The last setting holds, whatever the order.
      {"a:d=8,d=16,o=4,o=7,b=90,b=100BPM:c", "16c7 "},
      {"a:b=100 Bpm:c", "4c6 "},
      {"a:s=N,l=0:c", "4c6 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ReadRtttl(c.text)), c.notes) << c.text;
  EXPECT_EQ(ReadRtttl("a:b=100 Bpm:c").tune.tempo, 100);
  // s=n and l=0 ask for nothing beyond playing once, so there is nothing to remark.
  EXPECT_TRUE(ReadRtttl("a:s=N,l=0:c").remarks.empty());
  // The lowest octave is the note model's -3, the highest its 6.
  EXPECT_EQ(ReadRtttl("a::c0").tune.notes[0].octave, -3);
  EXPECT_EQ(ReadRtttl("a::b9").tune.notes[0].octave, 6);
  // a4 is stored with octave 1 and is 12 * (4 + 1) + 9 = 69, the numbering that RtttlLine relies
  // on when it writes.
  EXPECT_EQ(MidiNumber(ReadRtttl("a::a4").tune.notes[0]), 69);
}

TEST(ReadRtttl, SaysEachFormOnceWhereItIsFirstWritten) {
  // Two notes have the sharp before the letter (8#d, #f) and two have an underscore (e_, 8a_). The
  // plain c and g# count towards neither.
  const TuneRead m = ReadRtttl("a:d=4:c,\n 8#d,e_,#f,g#,8a_");
  ASSERT_TRUE(m.ok());
  ASSERT_EQ(m.remarks.size(), 2u);
  EXPECT_EQ(m.remarks[0].kind, ReadRemark::Kind::kSharpsBefore);
  EXPECT_EQ(m.remarks[0].count, 2);
  EXPECT_EQ(m.remarks[0].line, 2u);
  // The column is where the note starts, at the 8 of "8#d", not where its sharp is.
  EXPECT_EQ(m.remarks[0].column, 2u);
  EXPECT_EQ(m.remarks[1].kind, ReadRemark::Kind::kSharpsUnderscored);
  EXPECT_EQ(m.remarks[1].count, 2);
  EXPECT_EQ(m.remarks[1].column, 6u);
  // Whatever its spelling, a sharp ends up as the same flag on the note, and e_ stays an e sharp
  // instead of becoming f.
  EXPECT_EQ(Shown(m), "4c6 8d#6 4e#6 4f#6 4g#6 8a#6 ");
}

TEST(ReadRtttl, OctavesFiveAndSixAreTheSendoOctaves) {
  // With o= left out, p aside, each note names its octave: 5 is stored as 2 and 6 as 3, the digits
  // that the Sendo text shows.
  const TuneRead m = ReadRtttl("a:d=8:a5,a6,2c#5,p,b6");
  ASSERT_TRUE(m.ok());
  const FittedMelody fitted = Fit(m.tune.notes, kPhonesTarget);
  EXPECT_EQ(SendoText(fitted.notes), "8a2 8a3 2#c2 8- 8b3 ");
  // Without this, Fit could have altered notes to suit the target, and the text above would not
  // show how octaves carry over.
  EXPECT_EQ(fitted.counts.changed, 0);
}

}  // namespace

}  // namespace quavix

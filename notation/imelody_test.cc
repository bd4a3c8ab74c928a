/*
 * Checks reading, writing and fitting of iMelody texts, largely by tables of short melodies.
 * Object wraps a melody into a whole file, ReadImelody reads it, and NoteText turns the notes into
 * compact text to compare; NotesOfText goes the other way to make tunes for WriteImelody and
 * FitToImelody. The writing tests compare exact text or read it again, so the writer and the
 * reader must agree on octaves and sharps. The tests share no state.
 */
#include "notation/imelody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/testing/note_text.h"

namespace quavix {
namespace {

using Kind = TextError::Kind;

// An iMelody object around `melody`, with CR LF line ends.
std::string Object(const std::string& melody, const std::string& header = "") {
  return "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\n" + header + "MELODY:" + melody +
         "\r\nEND:IMELODY\r\n";
}

// Counts left out of a row are 0, so a short row also demands that nothing was skipped, repeated
// or read differently.
struct ReadCase {
  const char* melody;
  const char* notes;
  // Notes that would change octave if a prefix held for one note and the next fell back to *4.
  int read_differently = 0;
  int effects = 0;
  int volumes = 0;
  int endless = 0;
  int repeats = 0;
};

// A length digit n gives 1/2^n of a whole note, so c0 is 1c2 and a5 is 32a2. The octave in the
// notes is the prefix less 2: *4, in force at the start, is 2, *0 is -2 and *8 is 6. A flat of c
// drops into the octave below (&c2 gives 4b1).
TEST(ReadImelody, ReadsNotesRestsAndRepeatsAsAndroidPlaysThem) {
  const ReadCase cases[] = {
      {"", ""},
      {"c2", "4c2"},
      {"c0d1e2f3g4a5", "1c2 2d2 4e2 8f2 16g2 32a2"},
      {"c2. d2: e2; r3. r4: r5;", "4.c2 4..d2 4e2; 8.- 16..- 32-;"},
      {"#c2#d2#f2#g2#a2", "4#c2 4#d2 4#f2 4#g2 4#a2"},
      {"&d2&e2&g2&a2&b2", "4#c2 4#d2 4#f2 4#g2 4#a2"},
      // What the format leaves out, as players sound it.
      {"&c2 #e2 &f2 #b2", "4b1 4f2 4e2 4c3"},
      {"*0a2*8c5", "4a-2 32c6"},
      // The prefix is kept up to the next one; the one-note reading would
      // hear d and e in *4.
      {"*5c3d3e3*4f3g3", "8c3 8d3 8e3 8f2 8g2", 2},
      {"C3 R3\tD3", "8c2 8- 8d2"},
      // A block is played once, then n times again; "@0" once.
      {"(c3d3@2)e3", "8c2 8d2 8c2 8d2 8c2 8d2 8e2", 0, 0, 0, 0, 1},
      {"(c3 @1 V+ )d3(d3@1)", "8c2 8c2 8d2 8d2 8d2", 0, 0, 1, 0, 2},
      {"(c3@0)d3", "8c2 8d2", 0, 0, 0, 1},
      {"(@3)", ""},
      {"ledonc3ledoff vibeon backon d3 backoff vibeoff", "8c2 8d2", 0, 6},
      {"V+c3V-V0V15", "8c2", 0, 0, 4},
      // "b" starts both a note and the backlight.
      {"b3backoffb3", "8b2 8b2", 0, 1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.melody);
    const ImelodyRead read = ReadImelody(Object(c.melody));
    ASSERT_TRUE(read.ok()) << read.error.token;
    EXPECT_EQ(NoteText(read.tune.notes), c.notes);
    EXPECT_EQ(read.read_differently, c.read_differently);
    EXPECT_EQ(read.effects_skipped, c.effects);
    // Marks count as written, not as played: the V+ inside "(c3 @1 V+ )" counts once though its
    // block sounds twice.
    EXPECT_EQ(read.volumes_skipped, c.volumes);
    EXPECT_EQ(read.endless_repeats, c.endless);
    EXPECT_EQ(read.repeats, c.repeats);
  }
}

// Five written notes and rests, two of them in a block played twice, make seven offsets, so the
// offsets need not rise from one note to the next.
TEST(ReadImelody, SaysWhereEachNoteIsWritten) {
  // The notes of a repeat are where the repeated ones are written.
  const std::string text = Object("c2 (d3e3@1)\r\nr1 f3");
  const ImelodyRead read = ReadImelody(text);
  ASSERT_TRUE(read.ok());
  // The header is in capitals, so these lower-case searches land in the melody.
  const std::size_t d = text.find("d3"), e = text.find("e3");
  const std::vector<std::size_t> offsets = {text.find("c2"), d, e, d, e, text.find("r1"),
                                            text.find("f3")};
  EXPECT_EQ(read.tune.offsets, offsets);
  // The c2 before the bad x reads, yet a failed read must leave no offsets.
  EXPECT_TRUE(ReadImelody(Object("c2 x")).tune.offsets.empty());
}

TEST(ReadImelody, SaysWhereTheFirstOfWhatItLeavesOutIs) {
  const std::string text =
      Object("c2 ledon V+ (d2@0)\r\nbackon (e2@1) V- vibeon (f2@2)", "BEAT:fast\r\n");
  const ImelodyRead read = ReadImelody(text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.effects_skipped, 3);
  EXPECT_EQ(read.first_effect_offset, text.find("ledon"));
  EXPECT_EQ(read.first_volume_offset, text.find("V+"));
  EXPECT_EQ(read.first_endless_offset, text.find("@0"));
  // The @0 block comes first but counts as endless, so the first repeat is @1.
  EXPECT_EQ(read.first_repeat_offset, text.find("@1"));
  // This points at the value, not at the word BEAT.
  EXPECT_EQ(read.beat_offset, text.find("fast"));
  // 0 is a real place in a text, so absence needs the separate value kNoOffset.
  const ImelodyRead plain = ReadImelody(Object("c2"));
  for (std::size_t offset :
       {plain.first_effect_offset, plain.first_volume_offset, plain.first_endless_offset,
        plain.first_repeat_offset, plain.beat_offset})
    EXPECT_EQ(offset, kNoOffset);
}

TEST(ReadImelody, SaysWhereTheOneNoteReadingFirstDiffers) {
  // As gammu writes a melody: a prefix for one note, the others in *4.
  const ImelodyRead read =
      ReadImelody(Object("c3#d3.*5e2r2f4.*6g5*3a1b2#c0", "NAME:Test\r\nBEAT:125\r\n"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(NoteText(read.tune.notes), "8c2 8.#d2 4e3 4- 16.f3 32g4 2a1 4b1 1#c1");
  // f stays in *5, b and #c in *3, where the one-note reading has *4. The notes e, g and a carry
  // prefixes of their own, and a rest has no octave.
  EXPECT_EQ(read.read_differently, 3);
  EXPECT_EQ(read.first_different_line, 6u);
  // c3 is at column 8, #d3. at 10, *5e2 at 14 and r2 at 18, which puts f4. at 20.
  EXPECT_EQ(read.first_different_column, 20u);
  EXPECT_EQ(read.tune.name, "Test");
  EXPECT_EQ(read.tune.tempo, 125);
}

TEST(ReadImelody, ReadsTheHeaderAsPlayersDo) {
  struct Case {
    const char* text;
    const char* name;
    int tempo;
    // True when a BEAT line is there but its value cannot be used; without a BEAT line the tempo
    // is the same default and this is false.
    bool beat_ignored;
  };
  // The tempo rows stand on both sides of each bound: 25 and 900 are taken, 24 and 901 are not.
  const Case cases[] = {
      {"BEGIN:IMELODY\r\nVERSION:1.0\r\nFORMAT:CLASS1.0\r\nMELODY:c2\r\nEND:IMELODY\r\n", "",
       kImelodyDefaultTempo, false},
      // LF alone, any case, spaces, a byte order mark, header lines in any
      // order and unknown ones, no VERSION or FORMAT, nothing after END.
      {"\xEF\xBB\xBF"
       "begin:imelody\nName: Für Elise \nX-FOO:1\nbeat:25\nmelody:c2\nend:imelody",
       "Für Elise", 25, false},
      {"BEGIN:IMELODY\nBEAT:900\nMELODY:c2\nEND:IMELODY\n", "", 900, false},
      {"BEGIN:IMELODY\nBEAT:24\nMELODY:c2\nEND:IMELODY\n", "", kImelodyDefaultTempo, true},
      {"BEGIN:IMELODY\nBEAT:901\nMELODY:c2\nEND:IMELODY\n", "", kImelodyDefaultTempo, true},
      {"BEGIN:IMELODY\nBEAT:fast\nMELODY:c2\nEND:IMELODY\n", "", kImelodyDefaultTempo, true},
      {"\r\n  \r\nBEGIN:IMELODY\r\nCOMPOSER:me\r\nMELODY:c2\r\nEND:IMELODY\r\nrest", "",
       kImelodyDefaultTempo, false},
      // CR alone, as old Macs and some phone tools end lines, and a mix.
      {"BEGIN:IMELODY\rVERSION:1.2\rNAME:Cr\rBEAT:90\rMELODY:c2\rEND:IMELODY\r", "Cr", 90, false},
      {"\r\rBEGIN:IMELODY\r\nNAME:Mixed\rMELODY:c2\nEND:IMELODY", "Mixed", kImelodyDefaultTempo,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ImelodyRead read = ReadImelody(c.text);
    ASSERT_TRUE(read.ok()) << read.error.token;
    EXPECT_EQ(NoteText(read.tune.notes), "4c2");
    EXPECT_EQ(read.tune.name, c.name);
    EXPECT_EQ(read.tune.tempo, c.tempo);
    EXPECT_EQ(read.beat_ignored, c.beat_ignored);
  }
}

// Lines after MELODY carry the melody on until END, leading spaces skipped, and the END line needs
// no line end.
TEST(ReadImelody, GoesOnOverTheLinesOfALongMelody) {
  const ImelodyRead read = ReadImelody("BEGIN:IMELODY\r\nMELODY:c2d2\r\ne2\r\n f2\r\nEND:IMELODY");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(NoteText(read.tune.notes), "4c2 4d2 4e2 4f2");
}

// Positions point at the token that stopped the reader. When the text ends too soon the token is
// empty and the place is just past the last line: 3:1 after two lines, whether they end in CR LF
// or in CR alone.
TEST(ReadImelody, TellsWhereAndWhyATextDoesNotRead) {
  struct Case {
    std::string text;
    Kind kind;
    std::size_t line;
    std::size_t column;
    const char* token;
  };
  // In "c2 x2" the x is at column 8 + 3 = 11. A bad octave is blamed from its "*", a nested block
  // at the inner "(", and a block never closed at its own "(" rather than at the end. Length 6,
  // octave 9 and volume 16 are each one past the limit.
  const Case cases[] = {
      {"", Kind::kImelodyBegin, 1, 1, ""},
      {"Test:d=4:c", Kind::kImelodyBegin, 1, 1, "Test:d=4:c"},
      {"BEGIN:IMELODY\r\nVERSION:2.0\r\n", Kind::kImelodyVersion, 2, 9, "2.0"},
      {"BEGIN:IMELODY\r\nNAME:x\r\n", Kind::kImelodyNoMelody, 3, 1, ""},
      {"BEGIN:IMELODY\r\nEND:IMELODY\r\nMELODY:c2\r\n", Kind::kImelodyNoMelody, 2, 1,
       "END:IMELODY"},
      {"BEGIN:IMELODY\r\nMELODY:c2\r\n", Kind::kImelodyNoEnd, 3, 1, ""},
      {"BEGIN:IMELODY\rMELODY:c2\r", Kind::kImelodyNoEnd, 3, 1, ""},
      {"BEGIN:IMELODY\rVERSION:1.2\rMELODY:c2\rd2 x2\rEND:IMELODY\r", Kind::kImelodyNote, 4, 4,
       "x2"},
      {Object("c2 c6 d2"), Kind::kImelodyNote, 4, 11, "c6"},
      {Object("*9c2"), Kind::kImelodyNote, 4, 8, "*9c2"},
      {Object("*4r2"), Kind::kImelodyNote, 4, 8, "*4r2"},
      {Object("c2 x2"), Kind::kImelodyNote, 4, 11, "x2"},
      {Object("c2 #"), Kind::kImelodyNote, 4, 11, "#"},
      {Object("r"), Kind::kImelodyNote, 4, 8, "r"},
      {Object("V16"), Kind::kImelodyNote, 4, 8, "V16"},
      {Object("ledo"), Kind::kImelodyNote, 4, 8, "ledo"},
      {Object("(c2(d2@1)@1)"), Kind::kImelodyRepeat, 4, 11, "("},
      {Object("c2)"), Kind::kImelodyRepeat, 4, 10, ")"},
      {Object("c2 (d2 e2"), Kind::kImelodyRepeat, 4, 11, "("},
      {Object("(c2@)"), Kind::kImelodyRepeat, 4, 11, "@"},
      {Object("(c2@2d2)"), Kind::kImelodyRepeat, 4, 11, "@2d2"},
      {Object("c2@2"), Kind::kImelodyRepeat, 4, 10, "@2"},
      // A count of more than 4 digits is a count, too many notes.
      {Object("(c2@12345)"), Kind::kImelodyTooLong, 4, 11, "@12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ImelodyRead read = ReadImelody(c.text);
    EXPECT_EQ(read.error.kind, c.kind);
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.column, c.column);
    EXPECT_EQ(read.error.token, c.token);
    // Notes read before the fault are dropped too, such as the first c2 of "c2 c6 d2".
    EXPECT_TRUE(read.tune.notes.empty());
  }
}

TEST(ReadImelody, TakesAtMostItsNotesRepeatsExpanded) {
  std::string most;
  for (std::size_t i = 0; i < kImelodyMaxNotes; ++i) most += "c5";
  ImelodyRead read = ReadImelody(Object(most));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.notes.size(), kImelodyMaxNotes);
  // A different letter for the note over the limit lets the error's token show that it was this
  // one.
  read = ReadImelody(Object(most + "d5"));
  EXPECT_EQ(read.error.kind, Kind::kImelodyTooLong);
  EXPECT_EQ(read.error.token, "d5");
  EXPECT_EQ(read.error.count, kImelodyMaxNotes + 1);
  EXPECT_TRUE(read.tune.notes.empty());

  // A block plays once before its repeats, so one repeat fewer than the limit makes exactly the
  // limit.
  const std::string count = std::to_string(kImelodyMaxNotes - 1);
  read = ReadImelody(Object("(c5@" + count + ")"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.notes.size(), kImelodyMaxNotes);
  // What each count makes, said with the error: the block once, then
  // `count` times again.
  struct Case {
    std::string melody;
    std::uint64_t count;  // 0: past counting
  };
  // The count takes in the notes before the block and its first playing: "(c5 d5@10000)" is 2 *
  // 10001 = 20002, and "c5 (d5@999999999999999)" is 1 + 10^15. One more repeat than that is past
  // counting. The 8192 in the last row is kImelodyMaxNotes written out and must change with it.
  const Case cases[] = {
      {"(c5@" + std::to_string(kImelodyMaxNotes) + ")", kImelodyMaxNotes + 1},
      {"(c5 d5@10000)", 20002},
      {"c5 (d5@999999999999999)", 1'000'000'000'000'001},
      {"(c5@1000000000000000)", 0},
      {"(c5@99999999999999999999999999)", 0},
      // The largest count of old, on a block that makes far too many notes:
      // refused before any is made.
      {"(" + most + "@9999)", 8192 * 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.melody.substr(0, 40));
    read = ReadImelody(Object(c.melody));
    EXPECT_EQ(read.error.kind, Kind::kImelodyTooLong);
    EXPECT_EQ(read.error.token[0], '@');
    EXPECT_EQ(read.error.count, c.count);
    EXPECT_TRUE(read.tune.notes.empty());
  }
  // A block without notes makes none, whatever its count.
  read = ReadImelody(Object("c5 ( ledon @99999999999999999999)"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.notes.size(), 1u);
}

TEST(WriteImelody, WritesVersion12WithCrLf) {
  Tune tune;
  tune.name = "Für Elise";
  tune.tempo = 125;
  tune.notes = *NotesOfText("8e3 8#d3 4- 2.c2 1..a1 32b-2; 16#c6");
  const ImelodyWrite write = WriteImelody(tune);
  ASSERT_TRUE(write.ok());
  // Octave 3 is *5, and #d3 gets its own *5 right after e3 so that players who drop a prefix after
  // one note hear it too. The c then needs *4 for those who keep it. The rest takes no prefix.
  EXPECT_EQ(write.text,
            "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:Für Elise\r\nBEAT:125\r\n"
            "MELODY:*5e3*5#d3r2*4c1.*3a0:*0b5;*8#c4\r\nEND:IMELODY\r\n");
  // A fresh Tune clears the name and tempo set above, so no NAME or BEAT line is written; notes
  // that start in *4 need no prefix.
  tune = Tune();
  tune.notes = *NotesOfText("4c2 4d2");
  EXPECT_EQ(WriteImelody(tune).text,
            "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nMELODY:c2d2\r\nEND:IMELODY\r\n");
}

TEST(WriteImelody, BothReadingsOfThePrefixHearWhatWasWritten) {
  // Every length, dot, triplet, pitch and octave, rests between octaves,
  // and runs in and out of *4.
  std::vector<Note> notes;
  const std::vector<Note> lengths = *NotesOfText("1c2 2.c2 4..c2 8c2; 16c2 32c2; 4- 8.- 16-;");
  notes.insert(notes.end(), lengths.begin(), lengths.end());
  for (int octave = kImelodyMinOctave; octave <= kImelodyMaxOctave; ++octave) {
    for (const char* pitch : {"c", "#c", "d", "#d", "e", "f", "#f", "g", "#g", "a", "#a", "b"}) {
      notes.push_back((*NotesOfText("8" + std::string(pitch) + std::to_string(octave)))[0]);
      if (octave % 3 == 0) notes.push_back((*NotesOfText("4-"))[0]);
      // Coming back to d2 from another octave takes a *4 of its own; without it a reader that
      // keeps prefixes would hear d in the octave before.
      notes.push_back((*NotesOfText("8d2"))[0]);
    }
  }
  Tune tune;
  tune.name = "All";
  tune.tempo = kImelodyMinTempo;
  tune.notes = notes;
  for (int tempo : {kImelodyMinTempo, kImelodyMaxTempo}) {
    tune.tempo = tempo;
    const ImelodyWrite write = WriteImelody(tune);
    ASSERT_TRUE(write.ok());
    const ImelodyRead read = ReadImelody(write.text);
    ASSERT_TRUE(read.ok()) << read.error.token;
    EXPECT_EQ(NoteText(read.tune.notes), NoteText(notes));
    // The notes above check the reading that keeps a prefix; 0 here means the one-note reading
    // hears the same.
    EXPECT_EQ(read.read_differently, 0);
    EXPECT_EQ(read.tune.name, "All");
    EXPECT_EQ(read.tune.tempo, tempo);
  }
}

TEST(WriteImelody, WritesTheSharpsOfEAndBAsTheNotesTheySound) {
  Tune tune;
  tune.notes = *NotesOfText("4#e2 4#b2 4#b5");
  const ImelodyWrite write = WriteImelody(tune);
  ASSERT_TRUE(write.ok());
  // #b2 sounds as c3, so *5, and #b5 as c6, so *8. The search includes the line end, so nothing
  // may follow.
  EXPECT_NE(write.text.find("MELODY:f2*5c2*8c2\r\n"), std::string::npos) << write.text;
  EXPECT_EQ(NoteText(ReadImelody(write.text).tune.notes), "4f2 4c3 4c6");
  // b6 can be written, but its sharp sounds as c7, past the top octave.
  tune.notes = *NotesOfText("4#b6");
  EXPECT_EQ(WriteImelody(tune).error.kind, WriteError::Kind::kPitch);
}

TEST(WriteImelody, RefusesWhatItCannotWrite) {
  struct Case {
    const char* name;
    int tempo;
    const char* notes;
    WriteError::Kind kind;
    // Index of the refused note, from 0; also 0 when the name or tempo is refused.
    std::size_t note;
  };
  // A line break in a name would end the NAME line early. Tempo 0 means none and passes. A note
  // takes a dot or a triplet mark, not both.
  const Case cases[] = {
      {"two\nlines", 0, "4c2", WriteError::Kind::kName, 0},
      {"", 24, "4c2", WriteError::Kind::kTempo, 0},
      {"", 901, "4c2", WriteError::Kind::kTempo, 0},
      {"", 0, "4c2 4c7", WriteError::Kind::kPitch, 1},
      {"", 0, "4c-3", WriteError::Kind::kPitch, 0},
      {"", 0, "4c2 8c2 4.c2;", WriteError::Kind::kLength, 2},
      {"", 0, "64c2", WriteError::Kind::kLength, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    Tune tune;
    tune.name = c.name;
    tune.tempo = c.tempo;
    tune.notes = *NotesOfText(c.notes);
    const ImelodyWrite write = WriteImelody(tune);
    EXPECT_EQ(write.error.kind, c.kind);
    EXPECT_EQ(write.error.note, c.note);
    EXPECT_TRUE(write.text.empty());
  }
}

TEST(FitToImelody, BringsAnyTuneToWhatIMelodyWrites) {
  Tune tune;
  tune.name = "two\r\nlines";
  tune.tempo = 1000;
  tune.notes = *NotesOfText("4c-3 4c7 4#b6 4#e2 4.c2; 8c2");
  const NotationFit fit = FitToImelody(tune);
  // CR and LF become a space each, hence two.
  EXPECT_EQ(fit.tune.name, "two  lines");
  EXPECT_TRUE(fit.name_changed);
  EXPECT_EQ(fit.tune.tempo, kImelodyMaxTempo);
  EXPECT_TRUE(fit.tempo_changed);
  // #b6 is first respelled as c7, then lowered to c6. "4.c2;" lasts 1.5 * 2/3 = 1 quarter and
  // becomes a plain 4c2.
  EXPECT_EQ(NoteText(fit.tune.notes), "4c-2 4c6 4c6 4f2 4c2 8c2");
  // c-3, c7, #b6 and the dotted triplet; #e2 only changes its spelling, so it counts as a sharp
  // but not here.
  EXPECT_EQ(fit.counts.changed, 4);
  EXPECT_EQ(fit.counts.raised, 1);
  EXPECT_EQ(fit.counts.lowered, 2);
  EXPECT_EQ(fit.counts.triplets, 1);
  // The sharps of b and e, written as the notes they sound.
  EXPECT_EQ(fit.counts.sharps, 2);
  EXPECT_TRUE(WriteImelody(fit.tune).ok());
  tune.tempo = 24;
  EXPECT_EQ(FitToImelody(tune).tune.tempo, kImelodyMinTempo);
  // 0 means no tempo, so it is kept and not raised to the minimum.
  tune.tempo = 0;
  EXPECT_EQ(FitToImelody(tune).tune.tempo, 0);
}

}  // namespace
}  // namespace quavix

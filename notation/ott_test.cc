/*
 * Checks the ringing tone code from both ends: WriteOtt against bytes spelled out bit by bit,
 * ReadOtt against tones made elsewhere and against damaged ones, and the two against each other by
 * writing a tune and reading it back. Tunes are built by TuneOf from short note text and compared
 * as NoteText, while raw tones are bit strings that Bits packs, most of them after the common
 * start kHead. Error cases also pin the byte offset and that no notes are left. The last tests
 * cover NearestOttTempo and FitToOtt, whose result WriteOtt must accept.
 */
#include "notation/ott.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notation/testing/note_text.h"

namespace quavix {
namespace {

using Kind = TextError::Kind;

// The bytes of bits written as "0" and "1" (spaces between fields ignored),
// the last byte filled with zero bits.
std::string Bits(std::string_view bits) {
  // Digit n goes into byte n / 8 under the mask 0x80 >> (n % 8), so the first digit is the highest
  // bit: "001 1" gives the single byte 0x30. Each byte is pushed as zero, which is what fills the
  // last one. Any character other than a space or "1" counts as a zero bit.
  std::string bytes;
  int n = 0;
  for (char c : bits) {
    if (c == ' ') continue;
    if (n % 8 == 0) bytes.push_back('\0');
    if (c == '1') bytes.back() = static_cast<char>(bytes.back() | (0x80 >> (n % 8)));
    ++n;
  }
  return bytes;
}

// The start of every tone here: two commands, ringing tone programming and
// its filler bit, sound, the basic song type.
constexpr std::string_view kHead = "00000010 0100101 0 0011101 001 ";

// `notes` must be text that NotesOfText can read, as its result is dereferenced without a check.
// The length comes first, then its dots, then "-" for a rest or the pitch with "#" before it and
// the octave after; ";" marks a note of a triplet. "16#c3;" is thus a sixteenth of a triplet, c
// sharp in octave 3.
Tune TuneOf(const char* name, int tempo, const char* notes) {
  Tune tune;
  tune.name = name;
  tune.tempo = tempo;
  tune.notes = *NotesOfText(notes);
  return tune;
}

// The fields make 117 bits: 26 of kHead, 12 of title, 8 of pattern count, 17 of header, 8 of
// tempo, 5 for each of two scales and 12 for each of two notes and a pause. Three filler bits
// complete byte 15 and the zero byte is the 16th. The second scale is there because a2 left the
// tone in octave 2 and the next note is in octave 3.
TEST(WriteOtt, WritesEveryFieldOfTheRingingTone) {
  const OttWrite write = WriteOtt(TuneOf("A", 63, "4a2 8.- 16#c3;"));
  ASSERT_TRUE(write.ok());
  EXPECT_EQ(write.bytes,
            Bits(std::string(kHead) + "0001 01000001 "                  // title "A"
                                      "00000001 000 00 0000 00000110 "  // one pattern, A, once, 6
                                      "100 01000 "                      // tempo 63
                                      "010 01 001 1010 010 00 "         // scale A880, a 1/4
                                      "001 0000 011 01 "                // pause 1/8 dotted
                                      "010 10 001 0010 100 11")         // scale A1760, c# 1/16 2/3
                + std::string(1, '\0'));                                // the end, after the filler
}

TEST(ReadOtt, ReadsWhatGammuWrites) {
  // gammu 1.42, copyringtone of the RTTTL
  // Test:d=4,o=5,b=120:8c,8.d#,e6,p,16f.,32g7,2a4,b,1c#
  const std::string gammu = Bits(
      "00000010 01001010 00111010 01010001 01010001 10010101 11001101 11010000 00000100 00001010 "
      "00100010 10010110 01000111 00010001 01100001 01000110 10101000 10101010 00001000 00100001 "
      "00100101 10100010 10110011 00010100 01000001 10100010 00100100 11100010 00001001 00000000 "
      "00000000");
  const OttRead read = ReadOtt(gammu);
  ASSERT_TRUE(read.ok()) << read.error.offset;
  EXPECT_EQ(read.tune.name, "Test");
  // gammu takes the first tempo of the table at or above 120.
  EXPECT_EQ(read.tune.tempo, 125);
  // Octaves come back as Note counts them, three below RTTTL's: with o=5 a plain c is c2, e6 is e3
  // and a4 is a1. The pause without a length takes d=4.
  EXPECT_EQ(NoteText(read.tune.notes), "8c2 8.#d2 4e3 4- 16.f2 32g4 2a1 4b2 1#c2");
  // gammu's loop value, 5 (meant as "forever").
  EXPECT_EQ(read.loops_ignored, 1);
}

TEST(ReadOtt, ReadsThePublishedExample) {
  // The example tone of the Ozeki SMS gateway's bit table, in hexadecimal.
  const std::string hex = "024A3A51D195CDD004001B20550590610560558550548540820849900000";
  // Two hexadecimal digits make one byte, so the text needs an even number of them; here 60 digits
  // give 30 bytes.
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  const OttRead read = ReadOtt(bytes);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.name, "test");
  EXPECT_EQ(read.tune.tempo, 160);
  EXPECT_EQ(NoteText(read.tune.notes), "4e2 4f2 4g2 16e2 8e2 4e2 2e2 1e2 4- 1#g2");
  EXPECT_EQ(read.loops_ignored, 0);
}

// One tune holds all 48 pitches of octaves 1 to 4 and every length, dot and triplet form. It
// leaves out a sharp e or b, which would come back as f or c and break the comparison of the
// texts.
TEST(OttRoundTrip, EveryPitchLengthTempoAndTitleComesBack) {
  std::string notes = "4- 8.- 16..- 32-; ";
  for (int octave = kOttMinOctave; octave <= kOttMaxOctave; ++octave) {
    for (const char* pitch : {"c", "#c", "d", "#d", "e", "f", "#f", "g", "#g", "a", "#a", "b"})
      notes += std::string("8") + pitch + std::to_string(octave) + " ";
  }
  notes += "1c2 2.d2 4..e2 8f2; 16g2 32a2;";
  // The empty title, one whose last character is 0xFF, the highest of ISO-8859-1, and one of
  // exactly kOttMaxTitle characters. The name is compared in UTF-8, so the conversion is checked
  // in both directions.
  for (const char* name : {"", "Für Elise ÿ", "123456789012345"}) {
    for (int tempo : kOttTempi) {
      const Tune tune = TuneOf(name, tempo, notes.c_str());
      const OttWrite write = WriteOtt(tune);
      ASSERT_TRUE(write.ok()) << name << " " << tempo;
      const OttRead read = ReadOtt(write.bytes);
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(read.tune.name, name);
      EXPECT_EQ(read.tune.tempo, tempo);
      EXPECT_EQ(NoteText(read.tune.notes), NoteText(tune.notes));
      EXPECT_EQ(read.loops_ignored, 0);
      EXPECT_EQ(read.tempo_changes_ignored, 0);
    }
  }
  // No tempo: none written, the tone's default read.
  const OttRead read = ReadOtt(WriteOtt(TuneOf("", 0, "4c2")).bytes);
  EXPECT_EQ(read.tune.tempo, kOttDefaultTempo);
}

TEST(OttRoundTrip, TheLargestToneComesBackWhole) {
  // 255 patterns of 255 instructions: each a scale and 254 notes.
  std::string notes;
  // Every pattern opens with a scale instruction, which leaves 254 of its 255 places for notes:
  // 255 * 254 = 64770. The tune has tempo 0 because a tempo instruction in each pattern would take
  // one more place, and it stays in octave 3 so that no further scale is needed.
  const std::size_t most = kOttMaxPatterns * (kOttMaxInstructions - 1);
  for (std::size_t i = 0; i < most; ++i) notes += i % 2 ? "8d3 " : "8c3 ";
  Tune tune = TuneOf("", 0, notes.c_str());
  OttWrite write = WriteOtt(tune);
  ASSERT_TRUE(write.ok());
  const OttRead read = ReadOtt(write.bytes);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tune.notes, tune.notes);
  // One note more would need a 256th pattern. The error names the first note that finds no place,
  // index 64770, and no partial bytes are returned.
  tune.notes.push_back(tune.notes.front());
  write = WriteOtt(tune);
  EXPECT_EQ(write.error.kind, WriteError::Kind::kTooMany);
  EXPECT_EQ(write.error.note, most);
  EXPECT_TRUE(write.bytes.empty());
}

TEST(ReadOtt, TellsWhereAndWhyBytesDoNotRead) {
  struct Case {
    std::string bits;
    Kind kind;
    std::size_t offset;
  };
  // An empty title, a pattern count of 1 and the header up to its loop value, 21 bits after the 26
  // of kHead. The instruction count then starts at bit 47 and the first instruction at bit 55, so
  // its id is reported in byte 6, but a bad note value (bit 58) or duration (bit 62) in byte 7.
  const std::string title = "0000 00000001 000 00 0000 ";
  const Case cases[] = {
      {"", Kind::kOttTruncated, 0},
      {"00000001 0100101 0", Kind::kOttCommand, 0},
      {"00000010 0100100 0", Kind::kOttCommand, 1},
      {"00000010 0100101 0 0011100 001", Kind::kOttCommand, 2},
      {"00000010 0100101 0 0011101 010", Kind::kOttSongType, 2},
      {std::string(kHead) + "0010 01000001", Kind::kOttTruncated, 4},
      {std::string(kHead) + "0000 00000001 001 00 0000 00000000", Kind::kOttInstruction, 4},
      {std::string(kHead) + title + "00000001 001 1101 010 00", Kind::kOttInstruction, 7},
      {std::string(kHead) + title + "00000001 001 0001 110 00", Kind::kOttInstruction, 7},
      {std::string(kHead) + title + "00000001 110 00000", Kind::kOttInstruction, 6},
      {std::string(kHead) + title + "00000001 111 00000", Kind::kOttInstruction, 6},
      {std::string(kHead) + title + "00000001 000 00000", Kind::kOttInstruction, 6},
      {std::string(kHead) + title + "00000010 001 0001 010 00 001", Kind::kOttTruncated, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const OttRead read = ReadOtt(Bits(c.bits));
    EXPECT_EQ(read.error.kind, c.kind);
    EXPECT_EQ(read.error.offset, c.offset);
    EXPECT_EQ(read.error.line, 0u);
    EXPECT_TRUE(read.tune.notes.empty());
  }
  // The token is the byte at the offset, here the command count 1 where 2 is wanted.
  EXPECT_EQ(ReadOtt(Bits("00000001")).error.token, "0x01");
}

TEST(ReadOtt, ReadsATitleInUtf8AsItIs) {
  // "Für" in ISO-8859-1, and in UTF-8 as gammu writes it; a byte that starts
  // no UTF-8 character.
  const std::pair<const char*, const char*> cases[] = {
      {"0011 01000110 11111100 01110010", "F\xC3\xBCr"},
      {"0100 01000110 11000011 10111100 01110010", "F\xC3\xBCr"},
      {"0010 11000011 01110010", "\xC3\x83r"},
      {"0001 11000011", "\xC3\x83"},
  };
  for (auto [title, name] : cases) {
    // The title's length field counts bytes, so the ü in UTF-8 makes it 4 for three characters.
    // The pattern count of 0 ends the tone there: it reads without error and has no notes.
    const OttRead read = ReadOtt(Bits(std::string(kHead) + title + " 00000000"));
    ASSERT_TRUE(read.ok()) << title;
    EXPECT_EQ(read.tune.name, name) << title;
  }
}

// A tone cut inside its fields must give kOttTruncated, not a shorter tune that looks whole. The
// tune mixes octaves, a dot, a triplet and a rest so that the cuts fall in different kinds of
// instruction.
TEST(ReadOtt, EveryCutOfAToneReadsAsCutShort) {
  const std::string bytes = WriteOtt(TuneOf("Cut", 100, "4c2 8.d3 16e4; 4- 2f1")).bytes;
  // The last two bytes are the end: the filler bits and the zero byte.
  for (std::size_t size = 0; size + 2 < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ReadOtt(bytes.substr(0, size)).error.kind, Kind::kOttTruncated);
  }
  EXPECT_TRUE(ReadOtt(bytes).ok());
}

// Neither pattern has a scale instruction, so both notes are read in kOttDefaultOctave, as c2. The
// first tempo, 25, is kept and the 900 of the second pattern only counted; the style and volume
// instructions leave no trace in the notes.
TEST(ReadOtt, SaysWhatItLeftOut) {
  const std::string bits = std::string(kHead) + "0000 00000010 " +
                           "000 00 1111 00000100 011 10 101 0111 100 00000 001 0001 010 00 " +
                           "000 01 0000 00000010 100 11111 001 0001 010 00";
  const OttRead read = ReadOtt(Bits(bits));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(NoteText(read.tune.notes), "4c2 4c2");
  EXPECT_EQ(read.tune.tempo, 25);
  EXPECT_EQ(read.loops_ignored, 1);
  EXPECT_EQ(read.tempo_changes_ignored, 1);
  // The byte where each starts: the first pattern's header, the second
  // pattern's tempo instruction, each note instruction.
  const auto byte_at = [&](std::size_t at) {
    // The digits before `at`, without the spaces, are the field's bit position. The first header
    // stands at bit 38, so in byte 4, and the second tempo at bit 104, in byte 13.
    const std::string before = bits.substr(0, at);
    return static_cast<std::size_t>(before.size() - std::count(before.begin(), before.end(), ' ')) /
           8;
  };
  EXPECT_EQ(read.first_loop_byte, byte_at(bits.find("000 00 1111")));
  EXPECT_EQ(read.first_tempo_change_byte, byte_at(bits.find("100 11111")));
  const std::string note = "001 0001 010 00";
  EXPECT_EQ(read.tune.offsets,
            (std::vector<std::size_t>{byte_at(bits.find(note)), byte_at(bits.rfind(note))}));
}

TEST(WriteOtt, RefusesWhatDoesNotFit) {
  struct Case {
    const char* name;
    int tempo;
    const char* notes;
    WriteError::Kind kind;
    std::size_t note;
  };
  // The sharp b of octave 4 is refused for its sound, the c of octave 5, although its written
  // octave is allowed. 120 lies between two steps of kOttTempi, and WriteOtt does not round it:
  // that is left to FitToOtt. For a name or a tempo the note index stays 0.
  const Case cases[] = {
      {"1234567890123456", 63, "4c2", WriteError::Kind::kName, 0},
      {"€uro", 63, "4c2", WriteError::Kind::kName, 0},
      {"\xff", 63, "4c2", WriteError::Kind::kName, 0},
      {"", 120, "4c2", WriteError::Kind::kTempo, 0},
      {"", 63, "4c2 4b0", WriteError::Kind::kPitch, 1},
      {"", 63, "4c5", WriteError::Kind::kPitch, 0},
      {"", 63, "4#b4", WriteError::Kind::kPitch, 0},
      {"", 63, "4c2 4.c2;", WriteError::Kind::kLength, 1},
      {"", 63, "64c2", WriteError::Kind::kLength, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    const OttWrite write = WriteOtt(TuneOf(c.name, c.tempo, c.notes));
    EXPECT_EQ(write.error.kind, c.kind);
    EXPECT_EQ(write.error.note, c.note);
    EXPECT_TRUE(write.bytes.empty());
  }
  // The sharps of e and b are the notes they sound.
  EXPECT_EQ(NoteText(ReadOtt(WriteOtt(TuneOf("", 63, "4#e2 4#b3")).bytes).tune.notes), "4f2 4c4");
}

TEST(NearestOttTempo, TakesTheNearestStepAsTheEarHearsIt) {
  // The switch comes at the geometric mean of two steps. Between 100 and 112 that is about 105.8,
  // so 105 goes down and 106 goes up, though 106 is as far from one as from the other by
  // difference. Values beyond either end take the end step.
  const std::pair<int, int> cases[] = {{1, 25},    {25, 25},   {26, 25},   {27, 28},   {63, 63},
                                       {105, 100}, {106, 112}, {120, 125}, {899, 900}, {5000, 900}};
  for (auto [bpm, tempo] : cases) EXPECT_EQ(NearestOttTempo(bpm), tempo) << bpm;
}

TEST(FitToOtt, BringsAnyTuneToWhatAToneHolds) {
  struct Case {
    const char* name;
    int tempo;
    const char* notes;
    const char* fitted_name;
    int fitted_tempo;
    const char* fitted;
    int changed, raised, lowered, triplets, sharps;
  };
  // The second row has #b4 sound as c5, which is lowered to c4, so it counts under both `lowered`
  // and `sharps` but once under `changed`. In the third, a dotted quarter of a triplet lasts 1/4 *
  // 3/2 * 2/3 = 1/4, so the plain quarter keeps its length, while the twice dotted eighth becomes
  // a little shorter.
  const Case cases[] = {
      {"Elise", 125, "4c2 8.#d3 16-;", "Elise", 125, "4c2 8.#d3 16-;", 0, 0, 0, 0, 0},
      {"", 120, "4c0 4#b4 4c5 4c-2", "", 125, "4c1 4c4 4c4 4c1", 4, 2, 2, 0, 1},
      {"", 0, "4#e2 4.c2; 8..-;", "", 0, "4f2 4c2 8-", 2, 0, 0, 2, 1},
      {"Für Elise, ein Stück", 63, "4c2", "Für Elise, ein ", 63, "4c2", 0, 0, 0, 0, 0},
      {"€ \xff", 63, "4c2", "? ?", 63, "4c2", 0, 0, 0, 0, 0},
      // Letters beyond ISO-8859-1 as their base letters, counted as
      // characters once there.
      {"Łódź Œuvre ąęść", 63, "4c2", "Lódz OEuvre aes", 63, "4c2", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    const NotationFit fit = FitToOtt(TuneOf(c.name, c.tempo, c.notes));
    EXPECT_EQ(fit.tune.name, c.fitted_name);
    // The flag must be set exactly when the text differs, whether it was cut, had letters replaced
    // or both.
    EXPECT_EQ(fit.name_changed, std::string(c.name) != c.fitted_name);
    EXPECT_EQ(fit.tune.tempo, c.fitted_tempo);
    EXPECT_EQ(fit.tempo_changed, c.tempo != c.fitted_tempo);
    EXPECT_EQ(NoteText(fit.tune.notes), c.fitted);
    EXPECT_EQ(fit.counts.changed, c.changed);
    EXPECT_EQ(fit.counts.raised, c.raised);
    EXPECT_EQ(fit.counts.lowered, c.lowered);
    EXPECT_EQ(fit.counts.triplets, c.triplets);
    EXPECT_EQ(fit.counts.sharps, c.sharps);
    // This ties the two functions together: whatever FitToOtt returns for these rows, WriteOtt
    // must take without an error.
    EXPECT_TRUE(WriteOtt(fit.tune).ok());
  }
}

}  // namespace
}  // namespace quavix

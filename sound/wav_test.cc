#include "sound/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "notation/testing/notes.h"

namespace quavix {

namespace {

std::uint32_t LE(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k)
    value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

int Sample(const std::string& wav, std::size_t n) {
  return static_cast<std::int16_t>(LE(wav, 44 + 2 * n, 2));
}

int PeakIn(const std::string& wav, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t n = from; n < to; ++n) peak = std::max(peak, std::abs(Sample(wav, n)));
  return peak;
}

TEST(WavBytes, IsMono16BitPcmOfExactLength) {
  // 2 + 1 + 4 eighths at 125 quarters a minute: 1.68 s.
  const std::string wav = WavBytes(Notes("4c2 8- 2a3 "), 125);
  ASSERT_EQ(wav.size(), 44u + 2 * 37044);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(LE(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LE(wav, 16, 4), 16u);
  EXPECT_EQ(LE(wav, 20, 2), 1u);  // PCM
  EXPECT_EQ(LE(wav, 22, 2), 1u);  // mono
  EXPECT_EQ(LE(wav, 24, 4), 22050u);
  EXPECT_EQ(LE(wav, 28, 4), 44100u);
  EXPECT_EQ(LE(wav, 32, 2), 2u);
  EXPECT_EQ(LE(wav, 34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(LE(wav, 40, 4), 2u * 37044);
}

TEST(WavBytes, NotesSoundAndEndInSilenceRestsAreSilent) {
  const int bpm = 125;
  const std::vector<Note> notes = Notes("4c2 4c2 8- 2#b3 8e2 ");
  const std::string wav = WavBytes(notes, bpm);
  long ticks = 0;
  for (const Note& note : notes) {
    const std::size_t start = WavSampleAt(ticks, bpm);
    ticks += LengthTicks(note);
    const std::size_t end = WavSampleAt(ticks, bpm);
    if (note.rest) {
      EXPECT_EQ(PeakIn(wav, start, end), 0);
      continue;
    }
    const std::size_t gap = WavGapSamples(note, bpm);
    EXPECT_GT(gap, 0u);
    EXPECT_GT(PeakIn(wav, start, end - gap), 8000);
    EXPECT_EQ(PeakIn(wav, end - gap, end), 0);
  }
  EXPECT_EQ(wav.size(), 44 + 2 * WavSampleAt(ticks, bpm));
}

TEST(WavBytes, EmptyMelodyIsAnEmptyFile) {
  const std::string wav = WavBytes({}, 125);
  EXPECT_EQ(wav.size(), 44u);
  EXPECT_EQ(LE(wav, 40, 4), 0u);
}

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3;
  return hash;
}

// The pieces make the file that the writer announced, none longer than its
// limit, and the bytes are those that the program has always written (the
// hashes of files written by the version that rendered each file whole).
TEST(WavWriter, GivesTheSameFileInPieces) {
  const std::string elise(ConvertMelody(
      "3*88 2#*88 3*88 2#*88 3*88 788 2*88 1*88 6 088 188 388 688 7 088 388 5#88 788 1* 088 388 "
      "3*88 2#*88 3*88 2#*88 3*88 788 2*88 1*88 6"));
  struct Case {
    std::string sendo;
    int bpm;
    std::size_t size;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {elise, 25, 1799324, 0xb09512da37a2df77},
      {elise, 125, 359900, 0x442e395264fb5be},
      {elise, 900, 50024, 0xcaf68c310269b74b},
      {"4c2 2#d2 8e3 4- 8#g3 2#a3 2b3 2- 8- ", 63, 483044, 0x348a352466345d13},
  };
  for (const Case& c : cases) {
    const std::vector<Note> notes = Notes(c.sendo);
    WavWriter writer(notes, c.bpm);
    EXPECT_EQ(writer.size(), c.size);
    std::string file, piece;
    std::size_t pieces = 0;
    while (writer.Next(piece)) {
      EXPECT_LE(piece.size(), WavWriter::kPieceBytes);
      file += piece;
      ++pieces;
    }
    EXPECT_TRUE(piece.empty());
    EXPECT_GT(pieces, c.size / WavWriter::kPieceBytes);
    EXPECT_EQ(file.size(), c.size);
    EXPECT_EQ(Fnv1a(file), c.hash) << c.bpm;
    EXPECT_EQ(WavBytes(notes, c.bpm), file);
  }
}

// The steady samples of a pitch are worked out once and taken again by its
// later notes of other lengths, while there is room to keep them: past it,
// each note's are worked out afresh, from those kept. Either way the bytes
// are those of each note rendered alone, in a file of its own, with any room.
TEST(WavWriter, TakesAPitchsSamplesAgainAsTheyWereWorkedOut) {
  static const char kLetters[] = "ccddeffggaab";
  static const bool kSharps[] = {false, true,  false, true,  false, false,
                                 true,  false, true,  false, true,  false};
  // At tempo 25: twenty quarter notes of rising pitches, then the same
  // pitches as whole notes, falling, more steady samples than a room of
  // 600,000 keeps, then the first ten pitches again as quarters, rising: the
  // last ten pitches end on a note longer than those kept of them. Whole
  // numbers of samples, so that each note starts where it would alone.
  std::vector<Note> notes;
  std::size_t steady = 0;
  std::string alone;
  for (int k = 0; k < 50; ++k) {
    const int pitch = k < 20 ? k : k < 40 ? 39 - k : k - 40;
    Note note;
    note.length = k < 20 || k >= 40 ? 4 : 1;
    note.letter = kLetters[pitch % 12];
    note.sharp = kSharps[pitch % 12];
    note.octave = 1 + pitch / 12;
    notes.push_back(note);
    if (k < 40) steady += WavSampleAt(LengthTicks(note), 25);
    alone += WavBytes({note}, 25).substr(44);
  }
  ASSERT_GT(steady, 600000u);
  for (const std::size_t room : {std::size_t{0}, std::size_t{600000}}) {
    WavWriter writer(notes, 25, room);
    std::string wav, piece;
    while (writer.Next(piece)) wav += piece;
    EXPECT_EQ(wav.size(), 11642444u);
    EXPECT_TRUE(wav.substr(44) == alone) << "samples differ, room " << room;
  }
  EXPECT_TRUE(WavBytes(notes, 25).substr(44) == alone) << "samples differ";
}

TEST(WavBytes, DottedAndTripletNotesLastWhatTheyShould) {
  // A dotted quarter is three eighths; three eighths of a triplet are a
  // quarter: 5 eighths at 63 quarters a minute, 10500 samples each.
  std::vector<Note> notes = Notes("4c2 8d2 8e2 8f2 ");
  notes[0].dots = 1;
  for (std::size_t k = 1; k < 4; ++k) notes[k].triplet = true;
  EXPECT_EQ(WavBytes(notes, 63).size(), 44u + 2 * 5 * 10500);
}

TEST(WavWriter, TheLongestFileThatFitsHasItsSizesInItsHeader) {
  // Half rests at 25 quarters a minute, 4.8 s or 211680 bytes each: as many
  // as the 32-bit sizes of the header can tell, then one more. Only the
  // header is made: the file would be 4 GiB.
  const std::uint64_t half = 2 * 105840;
  const std::uint64_t most = kWavMaxDataBytes / half;
  std::vector<Note> notes(most, Notes("2- ")[0]);
  {
    WavWriter writer(notes, 25);
    ASSERT_TRUE(writer.fits());
    EXPECT_EQ(writer.size(), 44 + most * half);
    EXPECT_GT(writer.size(), 0xFFFFFFFFu - half);
    std::string header;
    ASSERT_TRUE(writer.Next(header));
    ASSERT_EQ(header.size(), 44u);
    EXPECT_EQ(LE(header, 4, 4), writer.size() - 8);
    EXPECT_EQ(LE(header, 40, 4), most * half);
    EXPECT_NEAR(writer.seconds(), most * 4.8, 1e-6);
  }
  notes.push_back(notes.back());
  const WavWriter writer(notes, 25);
  EXPECT_FALSE(writer.fits());
  EXPECT_EQ(writer.size(), 44 + (most + 1) * half);
  // At the fastest tempo the same melody fits.
  EXPECT_TRUE(WavWriter(notes, 900).fits());
}

TEST(WavSampleAt, LengthsDoNotDrift) {
  constexpr long kEighth = kTicksPerWhole / 8;
  // 63 quarters a minute: an eighth is 10500 samples exactly.
  EXPECT_EQ(WavSampleAt(600 * kEighth, 63), 6300000u);
  // 140: an eighth is 4725 samples.
  EXPECT_EQ(WavSampleAt(1 * kEighth, 140), 4725u);
  // 900: 735 samples an eighth.
  EXPECT_EQ(WavSampleAt(599 * kEighth, 900), 599u * 735);
  // 100: 6615 samples an eighth; 7 of them are 46305.
  EXPECT_EQ(WavSampleAt(7 * kEighth, 100), 46305u);
  // 112 does not divide: each boundary is rounded on its own.
  EXPECT_EQ(WavSampleAt(1 * kEighth, 112), 5906u);   // 5906.25
  EXPECT_EQ(WavSampleAt(2 * kEighth, 112), 11813u);  // 11812.5
  EXPECT_EQ(WavSampleAt(4 * kEighth, 112), 23625u);
  // The 349,525 half rests of 1 MiB of Sendo text at 25: far more samples
  // than 32 bits count.
  EXPECT_EQ(WavSampleAt(349525LL * kTicksPerWhole / 2, 25), 349525ULL * 105840);
}

}  // namespace

}  // namespace quavix

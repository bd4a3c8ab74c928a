#include "notation/midi_voice.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "converter/testing/melody_sample.h"
#include "notation/sendo.h"
#include "sound/midi.h"
#include "notation/testing/smf.h"

namespace quavix {

namespace {

using Status = MidiMelody::Status;

// The notes as "4.#c2 8-": length, dots, sharp, letter and octave, or "-".
std::string Text(const std::vector<Note>& notes) {
  std::string out;
  for (const Note& note : notes) {
    if (!out.empty()) out += ' ';
    out += std::to_string(note.length) + std::string(static_cast<std::size_t>(note.dots), '.');
    if (note.rest) {
      out += '-';
      continue;
    }
    if (note.sharp) out += '#';
    out += note.letter;
    out += std::to_string(note.octave);
  }
  return out;
}

// The file read, a test failure when it cannot be.
MidiFile Read(const std::string& bytes) {
  MidiReadResult r = ReadMidi(bytes);
  EXPECT_TRUE(r.ok()) << static_cast<int>(r.error.kind) << " at " << r.error.offset;
  return r.file;
}

// A note on or off event.
std::string On(int wait, int channel, int key) {
  return Quantity(static_cast<std::uint32_t>(wait)) + Bytes({0x90 + channel - 1, key, 90});
}
std::string Off(int wait, int channel, int key) {
  return Quantity(static_cast<std::uint32_t>(wait)) + Bytes({0x80 + channel - 1, key, 0});
}

TEST(NoteOfKey, CountsOctavesFromC2At72) {
  EXPECT_EQ(Text({NoteOfKey(81, 4, 0)}), "4a2");
  EXPECT_EQ(Text({NoteOfKey(72, 8, 1)}), "8.c2");
  EXPECT_EQ(Text({NoteOfKey(61, 16, 0)}), "16#c1");
  EXPECT_EQ(Text({NoteOfKey(95, 2, 2)}), "2..b3");
  EXPECT_EQ(Text({NoteOfKey(0, 1, 0)}), "1c-4");
  EXPECT_EQ(Text({NoteOfKey(127, 32, 0)}), "32g6");
}

TEST(NearestLength, TheNearestThatFitsWithFewerDotsOnATie) {
  struct Case {
    std::int64_t want, room;
    int thirty_seconds, length, dots;
  };
  const std::vector<Case> cases = {
      {1, 100, 1, 32, 0},  {0, 100, 1, 32, 0},  {3, 100, 3, 16, 1},   {5, 100, 4, 8, 0},
      {7, 100, 7, 8, 2},   {10, 100, 8, 4, 0},  {13, 100, 12, 4, 1},  {15, 100, 16, 2, 0},
      {40, 100, 32, 1, 0}, {56, 100, 56, 1, 2}, {500, 100, 56, 1, 2}, {8, 5, 4, 8, 0},
      {8, 1, 1, 32, 0},    {30, 31, 28, 2, 2},
  };
  for (const Case& c : cases) {
    int length = 0;
    int dots = 0;
    EXPECT_EQ(internal::NearestLength(c.want, c.room, &length, &dots), c.thirty_seconds) << c.want;
    EXPECT_EQ(length, c.length) << c.want;
    EXPECT_EQ(dots, c.dots) << c.want;
  }
}

// Track 1: a name and no notes; track 2: drums on 10, then a tune on 2 and a
// second line on 5; track 3: one note on 10; track 4: notes on 4.
std::string FourTracks() {
  const std::string conductor = Bytes({0x00, 0xFF, 0x03, 0x04}) + "Song";
  const std::string band = Bytes({0x00, 0xFF, 0x03, 0x04}) + "Band" + On(0, 10, 36) +
                           Off(10, 10, 36) + On(0, 2, 76) + On(0, 5, 52) + Off(96, 2, 76) +
                           Off(0, 5, 52) + On(0, 2, 79) + Off(48, 2, 79);
  const std::string drums = On(0, 10, 38) + Off(5, 10, 38);
  const std::string keys = NoteEvents(4, {{60, 0, 48}, {67, 0, 48}, {55, 0, 48}});
  return Smf(1, 96, {conductor, band, drums, keys});
}

TEST(MidiParts, OneForEachChannelOfEachTrackWithItsRange) {
  const std::vector<MidiPart> parts = MidiParts(Read(FourTracks()));
  ASSERT_EQ(parts.size(), 5u);
  const int expected[5][5] = {{2, 2, 2, 76, 79},
                              {2, 5, 1, 52, 52},
                              {2, 10, 1, 36, 36},
                              {3, 10, 1, 38, 38},
                              {4, 4, 3, 55, 67}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(parts[k].track, expected[k][0]);
    EXPECT_EQ(parts[k].channel, expected[k][1]);
    EXPECT_EQ(parts[k].notes, expected[k][2]);
    EXPECT_EQ(parts[k].lowest, expected[k][3]);
    EXPECT_EQ(parts[k].highest, expected[k][4]);
  }
}

TEST(MidiToTune, ChoosesTheTrackAndChannel) {
  struct Case {
    int track, channel;
    Status status;
    int chosen_track, chosen_channel;
    std::string notes;
    std::vector<int> left_out;  // track, channel, notes, ...
  };
  const std::vector<Case> cases = {
      {0, 0, Status::kOk, 2, 2, "32- 4e2 8g2", {2, 5, 1, 2, 10, 1, 3, 10, 1, 4, 4, 3}},
      {0, 4, Status::kOk, 4, 4, "8c1 8g1 8g0", {2, 2, 2, 2, 5, 1, 2, 10, 1, 3, 10, 1}},
      {2, 5, Status::kOk, 2, 5, "32- 4e0 8-", {2, 2, 2, 2, 10, 1, 3, 10, 1, 4, 4, 3}},
      // The higher of the two percussion parts.
      {0, 10, Status::kOk, 3, 10, "32d-1", {2, 2, 2, 2, 5, 1, 2, 10, 1, 4, 4, 3}},
      {3, 0, Status::kOk, 3, 10, "32d-1", {2, 2, 2, 2, 5, 1, 2, 10, 1, 4, 4, 3}},
      {4, 0, Status::kOk, 4, 4, "8c1 8g1 8g0", {2, 2, 2, 2, 5, 1, 2, 10, 1, 3, 10, 1}},
      {1, 0, Status::kNoNotesThere, 0, 0, "", {}},
      {4, 2, Status::kNoNotesThere, 0, 0, "", {}},
      {0, 16, Status::kNoNotesThere, 0, 0, "", {}},
      {5, 0, Status::kNoTrack, 0, 0, "", {}},
  };
  const MidiFile file = Read(FourTracks());
  for (const Case& c : cases) {
    const MidiMelody m = MidiToTune(file, {c.track, c.channel, MidiVoice::kHighest});
    const std::string what = std::to_string(c.track) + "/" + std::to_string(c.channel);
    EXPECT_EQ(m.status, c.status) << what;
    EXPECT_EQ(m.track, c.chosen_track) << what;
    EXPECT_EQ(m.channel, c.chosen_channel) << what;
    EXPECT_EQ(Text(m.tune.notes), c.notes) << what;
    std::vector<int> left_out;
    for (const MidiLeftOut& l : m.left_out)
      left_out.insert(left_out.end(), {l.track, l.channel, l.notes});
    EXPECT_EQ(left_out, c.left_out) << what;
    if (m.status == Status::kOk) {
      EXPECT_EQ(m.tune.name, "Song") << what;
    }
  }
}

// A track named `name` (none when empty) of `count` notes of `key` on
// `channel`, one after the other, each with the notes of `chord` above it.
std::string Part(const std::string& name, int channel, int key, int count,
                 const std::vector<int>& chord = {}) {
  std::string events;
  if (!name.empty()) events += Bytes({0x00, 0xFF, 0x03, static_cast<int>(name.size())}) + name;
  for (int k = 0; k < count; ++k) {
    events += On(0, channel, key);
    for (int above : chord) events += On(0, channel, key + above);
    events += Off(48, channel, key);
    for (int above : chord) events += Off(0, channel, key + above);
  }
  return events;
}

TEST(MelodyPart, NamedFirstThenEnoughNotesThenOneAtATimeThenHighest) {
  struct Case {
    const char* what;
    std::vector<std::string> tracks;
    int track, channel;
  };
  const std::vector<int> triad = {4, 7};
  const std::vector<Case> cases = {
      {"the line above the bass, not the piano's higher chords",
       {Part("Bass", 2, 36, 8), Part("Piano", 1, 72, 8, triad), Part("", 3, 67, 8)},
       3,
       3},
      {"a track named like a melody, though lower",
       {Part("", 1, 79, 8), Part("Lead Vocal", 2, 55, 8)},
       2,
       2},
      {"in any case, and Melodie as melody",
       {Part("", 1, 79, 8), Part("MELODIE", 2, 55, 8), Part("solo", 3, 60, 8)},
       3,
       3},
      {"a named track even when it plays chords",
       {Part("", 1, 79, 8), Part("Tune", 2, 55, 8, triad)},
       2,
       2},
      {"too few notes to be the melody", {Part("", 1, 84, 1), Part("", 2, 60, 8)}, 2, 2},
      {"a quarter as many notes is enough", {Part("", 1, 84, 2), Part("", 2, 60, 8)}, 1, 1},
      {"chords everywhere: the highest",
       {Part("", 1, 48, 8, triad), Part("", 2, 60, 8, triad)},
       2,
       2},
      {"never the percussion, however high", {Part("", 10, 81, 8), Part("", 2, 40, 8)}, 2, 2},
      {"the first of two as high", {Part("", 1, 60, 8), Part("", 2, 60, 8)}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MidiFile file = Read(Smf(1, 96, c.tracks));
    const std::vector<MidiPart> parts = MidiParts(file);
    const MidiPart* part = MelodyPart(file, parts, MidiChoice{});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->track, c.track);
    EXPECT_EQ(part->channel, c.channel);
    const MidiMelody melody = MidiToTune(file, MidiChoice{});
    EXPECT_EQ(melody.track, c.track);
    EXPECT_EQ(melody.channel, c.channel);
  }
}

TEST(MidiParts, CountTheNotesThatSoundAlone) {
  // A note alone, two that overlap, one that starts as another ends, and a
  // note held under two others; another channel's notes do not count.
  const std::string events = On(0, 1, 60) + Off(48, 1, 60) + On(0, 1, 62) + On(24, 1, 64) +
                             Off(24, 1, 62) + Off(0, 1, 64) + On(0, 1, 65) + On(0, 2, 40) +
                             Off(48, 1, 65) + On(0, 1, 48) + On(0, 1, 67) + Off(24, 1, 67) +
                             On(0, 1, 69) + Off(24, 1, 69) + Off(0, 1, 48) + Off(0, 2, 40);
  const std::vector<MidiPart> parts = MidiParts(Read(Smf(0, 96, {events})));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].notes, 7);
  EXPECT_EQ(parts[0].alone, 2);
  EXPECT_EQ(parts[0].keys, 60 + 62 + 64 + 65 + 48 + 67 + 69);
  EXPECT_EQ(parts[1].alone, 1);
}

TEST(MidiToTune, PercussionAloneIsNoMelodyAndNoNotesASilence) {
  const MidiMelody drums =
      MidiToTune(Read(Smf(0, 96, {NoteEvents(10, {{36, 0, 48}})})), MidiChoice{});
  EXPECT_EQ(drums.status, Status::kOnlyPercussion);
  EXPECT_FALSE(drums.ok());
  const MidiMelody empty = MidiToTune(Read(Smf(1, 96, {"", ""})), MidiChoice{});
  EXPECT_EQ(empty.status, Status::kNoNotes);
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.tune.notes.empty());
  EXPECT_EQ(empty.tune.tempo, kMidiDefaultTempo);
  // A file of silence only is a melody of rests as long.
  const MidiMelody silence = MidiToTune(
      Read(Smf(0, 96, {Bytes({0x00, 0xFF, 0x03, 0x01, 's', 0x60, 0xB0, 7, 100})})), MidiChoice{});
  EXPECT_EQ(silence.status, Status::kNoNotes);
  EXPECT_EQ(Text(silence.tune.notes), "4-");
  EXPECT_EQ(silence.tune.name, "s");
}

// c4 e4 g4 together for a half; a5 over them from the second quarter for an
// eighth; then d4 alone for a quarter, with a b3 from its second eighth.
std::string Chords() {
  return On(0, 1, 60) + On(0, 1, 64) + On(0, 1, 67) + On(96, 1, 81) + Off(48, 1, 81) +
         Off(48, 1, 60) + Off(0, 1, 64) + Off(0, 1, 67) + On(0, 1, 62) + On(48, 1, 59) +
         Off(48, 1, 62) + Off(0, 1, 59);
}

TEST(MidiToTune, OneLineOutOfChords) {
  struct Case {
    MidiVoice voice;
    std::string notes;
    int overlapped, shortened;
  };
  const std::vector<Case> cases = {
      {MidiVoice::kHighest, "4g1 8a2 8- 4d1", 3, 1},
      {MidiVoice::kLowest, "2c1 8d1 8b0", 3, 1},
      {MidiVoice::kLatest, "4g1 8a2 8- 8d1 8b0", 2, 2},
  };
  const MidiFile file = Read(Smf(0, 96, {Chords()}));
  for (const Case& c : cases) {
    const MidiMelody m = MidiToTune(file, {0, 0, c.voice});
    EXPECT_EQ(Text(m.tune.notes), c.notes) << static_cast<int>(c.voice);
    EXPECT_EQ(m.overlapped, c.overlapped) << static_cast<int>(c.voice);
    EXPECT_EQ(m.shortened, c.shortened) << static_cast<int>(c.voice);
    EXPECT_EQ(m.moved, 0);
  }
}

TEST(MidiToTune, LengthsOnTheGridAndGapsAsRests) {
  // At 480 ticks a quarter: a whole of silence first, then a dotted quarter, a gap of
  // an eighth, a double-dotted half, a gap of two wholes and a 16th, a 32nd,
  // a gap of a dotted whole, and a note of three wholes.
  const std::string events = NoteEvents(
      1, {{69, 1920, 720}, {70, 240, 1680}, {71, 2 * 1920 + 120, 60}, {72, 2880, 3 * 1920}});
  const MidiMelody m = MidiToTune(Read(Smf(0, 480, {events})), MidiChoice{});
  EXPECT_EQ(Text(m.tune.notes), "1- 4.a1 8- 2..#a1 1- 1- 16- 32b1 1- 2- 1..c2 1- 4-");
  EXPECT_EQ(m.moved, 1);  // the note of three wholes, cut: the rest of its time is silence
  EXPECT_EQ(m.tune.tempo, 120);
}

TEST(MidiToTune, NotesMovedByMoreThanA64th) {
  // 96 ticks a quarter, 12 a 32nd, 6 a 64th. Five 32nds; nine before a gap
  // of five ticks; a note starting those five ticks early, on the grid; two
  // ticks, which take a 32nd.
  const std::string events = NoteEvents(1, {{60, 0, 60}, {62, 36, 108}, {64, 5, 91}, {65, 0, 2}});
  const MidiMelody m = MidiToTune(Read(Smf(0, 96, {events})), MidiChoice{});
  EXPECT_EQ(Text(m.tune.notes), "8c1 8- 4d1 32- 4e1 32f1");
  EXPECT_EQ(m.moved, 3);  // c1 and d1 by a 32nd at their end, f1 by 10 ticks
}

TEST(MidiToTune, SilencesLongerThanFourWholesAreCut) {
  const std::string events =
      NoteEvents(1, {{60, 0, 96}, {62, 96 * 4 * 4, 96}, {64, 96 * 4 * 10, 96}});
  const MidiMelody m = MidiToTune(Read(Smf(0, 96, {events})), MidiChoice{});
  EXPECT_EQ(Text(m.tune.notes), "4c1 1- 1- 1- 1- 4d1 1- 1- 1- 1- 4e1");
  EXPECT_EQ(m.long_rests, 1);
  EXPECT_EQ(m.moved, 0);
}

TEST(MidiToTune, TheFirstTempoAndHowManyChangesFollow) {
  const std::string tempos = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,    // 120
                                    0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,    // the same
                                    0x60, 0xFF, 0x51, 0x03, 0x06, 0x8A, 0x28,    // 140
                                    0x60, 0xFF, 0x51, 0x03, 0x0E, 0x88, 0x3D});  // 63
  const std::string notes = NoteEvents(1, {{60, 0, 96}, {60, 0, 96}, {60, 0, 96}, {60, 0, 96}});
  const MidiMelody m = MidiToTune(Read(Smf(1, 96, {tempos, notes})), MidiChoice{});
  EXPECT_EQ(m.tune.tempo, 120);
  EXPECT_EQ(m.tempo_changes, 2);
  EXPECT_EQ(Text(m.tune.notes), "4c1 4c1 4c1 4c1");
  const MidiMelody slow = MidiToTune(
      Read(Smf(0, 96, {Bytes({0x00, 0xFF, 0x51, 0x03, 0x0E, 0x88, 0x3D}) + notes})), MidiChoice{});
  EXPECT_EQ(slow.tune.tempo, 63);
  EXPECT_EQ(slow.tempo_changes, 0);
}

// A Sendo text as a MIDI file holds it: the sharps of e and b spelt as the
// f and the c above, the rests in a row as one silence of so many eighths.
std::string Sounded(const std::string& sendo) {
  std::string out;
  int silence = 0;
  std::size_t at = 0;
  while (at < sendo.size()) {
    const std::size_t end = sendo.find(' ', at);
    std::string token = sendo.substr(at, end - at);
    at = end + 1;
    const int eighths = 8 / (token[0] - '0');
    if (token[1] == '-') {
      silence += eighths;
      continue;
    }
    if (silence > 0) out += std::to_string(silence) + "- ";
    silence = 0;
    if (token.substr(1, 2) == "#e") token = token.substr(0, 1) + "f" + token.substr(3);
    if (token.substr(1, 2) == "#b") {
      token = token.substr(0, 1) + "c" + std::to_string(token[3] - '0' + 1);
    }
    out += token + " ";
  }
  if (silence > 0) out += std::to_string(silence) + "- ";
  return out;
}

// Any keypad melody comes back with the same notes and silences.
TEST(MidiToTune, KeypadMelodiesComeBackFromOurOwnMidiFiles) {
  std::mt19937 random(19);
  const int kTempos[] = {25, 63, 125, 200, 900};
  for (int round = 0; round < 200; ++round) {
    // Rests at either end or both, now and then.
    std::string keys = TypicalMelody(random, 1 + random() % 120);
    if (round % 3 == 0) keys = "08 0 " + keys;
    if (round % 4 == 0) keys += "088 0";
    const std::string sendo(ConvertMelody(keys));
    const TuneRead read = ReadSendo(sendo);
    ASSERT_TRUE(read.error.ok()) << sendo;
    const int bpm = kTempos[round % 5];
    const MidiReadResult r = ReadMidi(MidiBytes(read.tune.notes, bpm, "air"));
    ASSERT_TRUE(r.ok()) << keys;
    const MidiMelody m = MidiToTune(r.file, MidiChoice{});
    EXPECT_EQ(Sounded(SendoText(m.tune.notes)), Sounded(sendo)) << keys;
    EXPECT_EQ(m.tune.tempo, bpm) << keys;
    EXPECT_EQ(m.tune.name, "air") << keys;
    EXPECT_EQ(m.moved + m.overlapped + m.shortened + m.long_rests + m.tempo_changes, 0) << keys;
  }
}

}  // namespace

}  // namespace quavix

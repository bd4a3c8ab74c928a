/*
 * Feeds ReadMidi files put together byte by byte and checks the notes, tempos and names it gives,
 * or the kind, offset and token of its error. The first tests cover files that are read, the later
 * ones malformed files, a file cut at each length, and the size limit. Expected ticks are the sums
 * of the deltas in the bytes, and expected offsets count from the start of the file, so a change
 * to the bytes of a case moves them.
 */
#include "notation/midi_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/testing/smf.h"

namespace quavix {

// How a failed test shows a note.
void PrintTo(const MidiNote& note, std::ostream* out) {
  *out << "{" << note.start << "-" << note.end << " key " << note.key << " ch " << note.channel
       << "}";
}

namespace {

using Kind = TextError::Kind;

// The deltas add up to the expected ticks: 0x83 0x60 is 480, 0x81 0x70 adds 240 to reach 720, and
// 0x78 adds 120 to reach 840. The drum gets no note off, so it ends at 840 with its track.
TEST(ReadMidi, FormatZeroWithMetaEventsRunningStatusAndSysEx) {
  const std::string events =
      Bytes({0x00, 0xFF, 0x03, 0x04}) + "tune" +           // track name
      Bytes({0x00, 0xFF, 0x03, 0x03}) + "two" +            // a second name, not taken
      Bytes({0x00, 0xFF, 0x58, 0x04, 3, 3, 24, 8}) +       // 3/8
      Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +  // 500000 us
      Bytes({0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7}) +        // system exclusive
      Bytes({0x00, 0xC0, 80}) +                            // program change: one data byte
      Bytes({0x00, 0x90, 69, 100}) +                       // a4 on
      Bytes({0x83, 0x60, 69, 0}) +                         // running status, velocity 0: off
      Bytes({0x00, 71, 90}) +                              // running status: b4 on
      Bytes({0x00, 0xFF, 0x01, 0x02, 'h', 'i'}) +          // text: running status stays
      Bytes({0x81, 0x70, 71, 0}) +                         // off at 720
      Bytes({0x00, 0xE0, 0x00, 0x40}) +                    // pitch bend
      Bytes({0x00, 0x99, 36, 100}) +                       // drum on channel 10, never off
      Bytes({0x78, 0xB0, 7, 100});                         // controller at 840
  const MidiReadResult r = ReadMidi(Smf(0, 480, {events}));
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.error.kind) << " at " << r.error.offset;
  EXPECT_EQ(r.file.format, 0);
  EXPECT_EQ(r.file.division, 480);
  EXPECT_EQ(r.file.beats, 3);
  EXPECT_EQ(r.file.beat_unit, 8);
  // An ASSERT, unlike an EXPECT, stops the test here, before tracks[0] is used on an empty vector.
  ASSERT_EQ(r.file.tracks.size(), 1u);
  EXPECT_EQ(r.file.tracks[0].name, "tune");
  EXPECT_EQ(r.file.tracks[0].notes,
            (std::vector<MidiNote>{{0, 480, 69, 1}, {480, 720, 71, 1}, {720, 840, 36, 10}}));
  ASSERT_EQ(r.file.tempos.size(), 1u);
  EXPECT_EQ(r.file.tempos[0].microseconds, 500000u);
}

// The tempos are met in the order 0, 100, then 50 from the second track, so only the sort by tick
// puts 50 in the middle. The notes show that each track counts its ticks from 0: 50 + 96 = 146,
// and 146 + 96 = 242.
TEST(ReadMidi, FormatOneTracksAndTheirTemposInTimeOrder) {
  const std::string conductor = Bytes({0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}) +  // 600000
                                Bytes({0x64, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90});   // at 100
  const std::string melody = Bytes({0x32, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +     // at 50
                             NoteEvents(3, {{60, 0, 96}, {62, 0, 96}});
  const MidiReadResult r = ReadMidi(Smf(1, 96, {conductor, melody}));
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.file.tracks.size(), 2u);
  EXPECT_TRUE(r.file.tracks[0].notes.empty());
  EXPECT_EQ(r.file.tracks[1].notes, (std::vector<MidiNote>{{50, 146, 60, 3}, {146, 242, 62, 3}}));
  ASSERT_EQ(r.file.tempos.size(), 3u);
  EXPECT_EQ(r.file.tempos_without_tempo, 0);
  EXPECT_EQ(r.file.tempos[0].microseconds, 600000u);
  EXPECT_EQ(r.file.tempos[1].tick, 50);
  EXPECT_EQ(r.file.tempos[1].track, 2);
  EXPECT_EQ(r.file.tempos[2].microseconds, 250000u);
}

TEST(ReadMidi, CountsTheTempoEventsThatGiveNoTempo) {
  // Of 0 microseconds and of 1 and 2 bytes, in two tracks, beside one of 3.
  const std::string zero = Bytes({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00});
  const std::string one = Bytes({0x00, 0xFF, 0x51, 0x01, 0x07});
  const std::string two = Bytes({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1});
  const std::string good = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  const MidiReadResult r = ReadMidi(Smf(1, 96, {zero + one, good + two}));
  ASSERT_TRUE(r.ok());
  // Two from the first track and one from the second: the count is summed over the tracks, and the
  // short events count although their bytes are not zero.
  EXPECT_EQ(r.file.tempos_without_tempo, 3);
  ASSERT_EQ(r.file.tempos.size(), 1u);
  EXPECT_EQ(r.file.tempos[0].microseconds, 500000u);
}

// Each delta of 0x10 is 16 ticks. The second note on ends the first note at 16, the note off at 48
// ends the second, and the same key on channel 2 is left alone until the track ends at 48. The
// header promises one track, so the XFIH chunk must not be counted as it, and the text after the
// end of track event must not be read as events.
TEST(ReadMidi, NoteOnOfASoundingKeyEndsItAndOtherChunksAreSkipped) {
  std::string file = Header(1, 1, 480) + "XFIH" + Be32(3) + "abc";
  file += Track(
      Bytes({0x00, 0x90, 60, 100, 0x10, 0x90, 60, 100, 0x10, 0x91, 60, 100, 0x10, 0x80, 60, 0}) +
      EndOfTrack() + "after the end");
  const MidiReadResult r = ReadMidi(file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.file.tracks[0].notes,
            (std::vector<MidiNote>{{0, 16, 60, 1}, {16, 48, 60, 1}, {32, 48, 60, 2}}));
}

// The controller event only moves the time on by 0x60 = 96 ticks, which becomes the end of the
// note that is still on.
TEST(ReadMidi, ATrackWithoutItsEndEndsWithItsChunk) {
  const std::string file =
      Header(0, 1, 480) + Track(Bytes({0x00, 0x90, 60, 100, 0x60, 0xB0, 1, 2}));
  const MidiReadResult r = ReadMidi(file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.file.tracks[0].notes, (std::vector<MidiNote>{{0, 0x60, 60, 1}}));
}

// A file that ReadMidi refuses, the error it gives and where.
struct Refused {
  // Printed with each failed check, since all the cases run in one loop.
  const char* what;
  std::string bytes;
  Kind kind;
  std::size_t offset;
  // The refused format, or the frames a second, in decimal; empty for the other kinds.
  std::string token;
};

TEST(ReadMidi, RefusesWithTheOffsetWhereTheFileGoesWrong) {
  const std::string h = Header(0, 1, 480);  // 14 bytes; a track's events start at 22
  // Offsets follow from the 22 bytes before the first event. In "event past chunk" the three event
  // bytes end at 22 + 3 = 25, and that is reported although another chunk follows in the file. In
  // "long meta length" the delta, 0xFF and the type take 22 to 24, so the bad quantity starts at
  // 25.
  const std::vector<Refused> cases = {
      {"empty", "", Kind::kMidiNotMidi, 0, ""},
      {"RIFF", "RIFF" + Be32(6) + "RMIDdata", Kind::kMidiNotMidi, 0, ""},
      {"header cut", "MThd" + Be32(6) + Bytes({0, 0}), Kind::kMidiTruncated, 10, ""},
      {"header short", "MThd" + Be32(4) + Bytes({0, 0, 0, 1}), Kind::kMidiHeader, 4, ""},
      {"format 2", Header(2, 1, 480), Kind::kMidiFormat, 8, "2"},
      {"format 7", Header(7, 1, 480), Kind::kMidiFormat, 8, "7"},
      {"SMPTE", Header(1, 1, 0xE728), Kind::kMidiDivision, 12, "25"},
      {"division 0", Header(0, 1, 0), Kind::kMidiHeader, 12, ""},
      {"no track", h, Kind::kMidiTruncated, 14, ""},
      {"track cut", h + "MTrk" + Be32(100) + EndOfTrack(), Kind::kMidiTruncated, 26, ""},
      {"second track missing", Header(1, 2, 96) + Track(EndOfTrack()), Kind::kMidiTruncated, 26,
       ""},
      {"event past chunk", h + Track(Bytes({0x00, 0x90, 60})) + Track(EndOfTrack()),
       Kind::kMidiTruncated, 25, ""},
      {"long quantity", h + Track(Bytes({0x81, 0x82, 0x83, 0x84, 0x05, 0x90, 1, 1})),
       Kind::kMidiQuantity, 22, ""},
      {"long meta length", h + Track(Bytes({0x00, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})),
       Kind::kMidiQuantity, 25, ""},
      {"meta past chunk", h + Track(Bytes({0x00, 0xFF, 0x03, 0x7F, 'a'})), Kind::kMidiTruncated, 27,
       ""},
      {"sysex past chunk", h + Track(Bytes({0x00, 0xF0, 0x05, 1})), Kind::kMidiTruncated, 26, ""},
      {"status F4", h + Track(Bytes({0x00, 0x90, 60, 1, 0x00, 0xF4})), Kind::kMidiStatus, 27, ""},
      {"no running status", h + Track(Bytes({0x00, 60, 100})), Kind::kMidiRunningStatus, 23, ""},
      {"running status after sysex",
       h + Track(Bytes({0x00, 0x90, 60, 1, 0x00, 0xF0, 0x01, 0xF7, 0x00, 61, 1})),
       Kind::kMidiRunningStatus, 31, ""},
      {"status as data", h + Track(Bytes({0x00, 0x90, 60, 0x80, 1})), Kind::kMidiDataByte, 25, ""},
  };
  for (const Refused& c : cases) {
    const MidiReadResult r = ReadMidi(c.bytes);
    EXPECT_EQ(r.error.kind, c.kind) << c.what;
    EXPECT_EQ(r.error.offset, c.offset) << c.what;
    EXPECT_EQ(r.error.token, c.token) << c.what;
    // "second track missing" reads one good track before it fails, so this also checks that the
    // tracks already gathered are dropped.
    EXPECT_TRUE(r.file.tracks.empty()) << c.what;
  }
}

TEST(ReadMidi, EveryCutOfAFileIsRefusedWhereItEnds) {
  const std::string file =
      Smf(1, 96,
          {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x01, 'x'}),
           Bytes({0x00, 0xF0, 0x02, 0x01, 0xF7}) + NoteEvents(1, {{60, 0, 200}, {64, 300, 20}})});
  // The whole file must be read first, or the refusals below could come from something other than
  // the cut.
  ASSERT_TRUE(ReadMidi(file).ok());
  // Starts at 4 because a shorter cut has no whole "MThd" and is refused as not MIDI, at offset 0.
  // From there on the chunk lengths promise more than the cut holds, so the error lies at its end.
  for (std::size_t size = 4; size < file.size(); ++size) {
    const MidiReadResult r = ReadMidi(file.substr(0, size));
    EXPECT_EQ(r.error.kind, Kind::kMidiTruncated) << size;
    EXPECT_EQ(r.error.offset, size);
  }
}

TEST(ReadMidi, ReadsTheLargestFileAndRefusesOneByteMore) {
  // One track of notes, filled up to the limit by a system exclusive message.
  const std::string notes = NoteEvents(1, {{72, 0, 48}, {74, 0, 48}});
  // Taken off the limit are the file header (14), the chunk header (8), the notes, the length of
  // the message (4), its delta and its 0xF0 (1 each), and the end of track event (4).
  const std::size_t fill = kMidiMaxBytes - 14 - 8 - notes.size() - 4 - 1 - 1 - 4;
  const std::string events = notes + Bytes({0x00, 0xF0}) +
                             Quantity(static_cast<std::uint32_t>(fill)) +
                             std::string(fill, '\x01') + EndOfTrack();
  std::string file = Header(0, 1, 96) + Track(events);
  // The sum above counts on a length of 4 bytes, which holds for a fill from 2^21 up to 2^28 - 1.
  ASSERT_EQ(Quantity(static_cast<std::uint32_t>(fill)).size(), 4u);
  ASSERT_EQ(file.size(), kMidiMaxBytes);
  const MidiReadResult r = ReadMidi(file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.file.tracks[0].notes.size(), 2u);
  // The extra byte comes after the last track, where it would otherwise be ignored, so only the
  // size check can refuse this file. The offset is that of the first byte over the limit.
  const MidiReadResult over = ReadMidi(file + '\0');
  EXPECT_EQ(over.error.kind, Kind::kMidiTooLarge);
  EXPECT_EQ(over.error.offset, kMidiMaxBytes);
}

}  // namespace

}  // namespace quavix

// Runs the built quavix-convert on MIDI files (--from=midi, .mid and .midi):
// the files that mido wrote of notes known in advance, cut and broken files,
// the options that choose the melody, --list-tracks, and the round trip of
// keypad melodies through --midi and back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "converter/testing/melody_sample.h"
#include "notation/midi_reader.h"
#include "notation/notations.h"
#include "notation/testing/smf.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

// Gives each test a directory of its own with copies of the mido files. Tests can then name files
// without a path, which is how the expected messages show them, and can write or remove files
// beside them without touching the source tree.
class MidiRun : public ScratchDirTest {
 protected:
  // The base class goes first, since the copies are written into its dir_. A new mido file has to
  // be added to this list before a test can name it.
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const char* name : {"one_track", "two_tracks", "band", "chords", "tempo_change",
                             "percussion", "running_status", "format_2"}) {
      const std::string file = std::string(name) + ".mid";
      WriteFile(dir_ / file, ReadFile(std::string(QUAVIX_MIDI_FILES) + "/" + file));
    }
  }
  // The default locale keeps messages in English; tests of other languages pass their own.
  Result Run(const std::vector<std::string>& args, const std::string& locale = "C") {
    return RunHere(QUAVIX_CONVERT, args, "", locale);
  }
};

// Kept out of the tables below and put before each expected message when it is compared. As a char
// array it can be added to a std::string, but not directly to a literal.
constexpr const char kPrefix[] = "quavix-convert: ";

// Each file of mido: what it converts to, and the warnings on the way.
TEST_F(MidiRun, ConvertsMidoFilesWithTheirWarnings) {
  // Tempo events that give no tempo: of 0 microseconds, of one byte; then
  // 600000 microseconds, tempo 100.
  const std::string zero = Bytes({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00});
  // The length byte, 1, agrees with the single data byte, so a reader can step over the event and
  // find the next one in its place.
  const std::string short_tempo = Bytes({0x00, 0xFF, 0x51, 0x01, 0x07});
  // Each note is a key, the ticks to wait before it and the ticks it lasts. At the 96 ticks a
  // quarter used below these are two quarter notes, 72 and 74, which come out as "c,d" in octave
  // 5.
  const std::string notes = NoteEvents(1, {{72, 0, 96}, {74, 0, 96}});
  WriteFile(dir_ / "zero.mid", Smf(0, 96, {zero + notes}));
  // Both useless events stand before the notes, so the warning has to count 2 and the tempo falls
  // back to 120.
  WriteFile(dir_ / "short.mid", Smf(0, 96, {short_tempo + zero + notes}));
  // Format 1 with the tempo events in a track of their own: the tempo of the first track must hold
  // for the notes of the second, and the useless event before it must not stop the search. Hence
  // b=100 with one warning.
  WriteFile(dir_ / "later.mid",
            Smf(1, 96, {zero + Bytes({0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}), notes}));
  // A conversion that should succeed. An empty err means that nothing at all may be written to
  // standard error.
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::vector<std::string> err;  // each line after the program's name
  };
  // The counts in the warnings can be checked against the files. chords.mid has 10 notes, and each
  // voice leaves out 6 and writes 4. In percussion.mid key 36 raised by 2 octaves is 60, written
  // c4. A file without a name of its own lends its file name, cut to ten characters: tempo_change
  // becomes "tempo_chan".
  const std::vector<Case> cases = {
      // The whole rest lasts as long in the Sendo text: two half rests.
      {{"one_track.mid"},
       "4c2 8d2 8- 2e2 4#f2 8g2 8a2 2b2 4e2 2- 2- 2- 2c2 \n",
       {"one_track.mid, line 1: 2 whole notes played as half notes, 2 sixteenth or thirty-second "
        "notes played as eighth notes, 3 dotted notes shortened, 6 notes raised by an octave, 1 "
        "rest written as rests of the lengths there are, as long in all"}},
      // RTTTL keeps every length and its octaves 4 to 7; only the second dots go.
      {{"--from=midi", "-f", "rtttl", "one_track.mid"},
       "One:d=4,o=5,b=100:c,8d,8p,2e,f#4.,16g4,32a4,1b4,e4.,1p,2p,1c4.\n",
       {"one_track.mid, line 1: 2 dotted notes shortened"}},
      // The track named "Tune", not the bass before it.
      {{"two_tracks.mid"},
       "4e2 4g2 2c3 \n",
       {"two_tracks.mid: the melody of track 3, channel 1; 2 notes of the other tracks and "
        "channels left out: 2 of track 2 (channel 2)"}},
      {{"--track=2", "two_tracks.mid"},
       "2c2 2g2 \n",
       {"two_tracks.mid: the melody of track 2, channel 2; 3 notes of the other tracks and "
        "channels left out: 3 of track 3 (channel 1)",
        "two_tracks.mid, line 1: 2 notes raised by 2 to 3 octaves"}},
      // The third track, one note at a time above the bass, not the piano's
      // chords.
      {{"-f", "rtttl", "--fit=shift", "band.mid"},
       "Bass:d=4,o=5,b=100:g4,a4,b4,c,2d,2c\n",
       {"band.mid: the melody of track 3, channel 3; 16 notes of the other tracks and channels "
        "left out: 4 of track 1 (channel 2), 12 of track 2 (channel 1)",
        "band.mid, line 1: no shift by octaves brings more of its 6 notes into the octaves "
        "played: the melody is left where it is"}},
      {{"--track=3", "-f", "rtttl", "two_tracks.mid"},
       "Duet:d=4,o=5,b=90:e,g,2c6\n",
       {"two_tracks.mid: the melody of track 3, channel 1; 2 notes of the other tracks and "
        "channels left out: 2 of track 2 (channel 2)"}},
      {{"--channel=1", "-f", "alcatel", "two_tracks.mid"},
       "3 5 1*8\n",
       {"two_tracks.mid: the melody of track 3, channel 1; 2 notes of the other tracks and "
        "channels left out: 2 of track 2 (channel 2)"}},
      {{"-f", "rtttl", "chords.mid"},
       "chords:d=4,o=5,b=120:2g4,2c,2d,1c\n",
       {"chords.mid: 6 notes that sounded with others left out, to keep one line "
        "(--voice=highest)"}},
      {{"-f", "rtttl", "--voice=lowest", "chords.mid"},
       "chords:d=4,o=5,b=120:2c4,2f4,2g4,1c\n",
       {"chords.mid: 6 notes that sounded with others left out, to keep one line "
        "(--voice=lowest)"}},
      {{"-f", "rtttl", "--voice=latest", "chords.mid"},
       "chords:d=4,o=5,b=120:2g4,2a4,2b4,1c\n",
       {"chords.mid: 6 notes that sounded with others left out, to keep one line "
        "(--voice=latest)"}},
      {{"percussion.mid"},
       "4- 4g2 4a2 4b2 \n",
       {"percussion.mid: the melody of track 1, channel 1; 8 notes of the other tracks and "
        "channels left out: 8 of track 1 (channel 10)",
        "percussion.mid, line 1: 3 notes raised by an octave"}},
      {{"--channel=10", "-f", "rtttl", "percussion.mid"},
       "percussion:d=4,o=5,b=120:8c4,8f#4,8c4,8f#4,8c4,8f#4,8c4,8f#4\n",
       {"percussion.mid: the melody of track 1, channel 10; 3 notes of the other tracks and "
        "channels left out: 3 of track 1 (channel 1)",
        "percussion.mid, line 1: 8 notes raised by 2 octaves"}},
      {{"-f", "rtttl", "tempo_change.mid"},
       "tempo_chan:d=4,o=5,b=120:c4,d4,e4,f4,g4,a4,b4,c\n",
       {"tempo_change.mid: 1 change of tempo not followed, the melody keeps its first tempo "
        "(120)"}},
      {{"-f", "rtttl", "zero.mid"},
       "zero:d=4,o=5,b=120:c,d\n",
       {"zero.mid: 1 tempo event without a tempo (0 microseconds a quarter, or fewer than 3 "
        "bytes) left out, the file's tempo read as 120"}},
      {{"-f", "rtttl", "short.mid"},
       "short:d=4,o=5,b=120:c,d\n",
       {"short.mid: 2 tempo events without a tempo (0 microseconds a quarter, or fewer than 3 "
        "bytes) left out, the file's tempo read as 120"}},
      {{"-f", "rtttl", "later.mid"},
       "later:d=4,o=5,b=100:c,d\n",
       {"later.mid: 1 tempo event without a tempo (0 microseconds a quarter, or fewer than 3 "
        "bytes) left out, the file's tempo read as 100"}},
      {{"running_status.mid"},
       "8a2 8b2 4#c2 \n",
       {"running_status.mid, line 1: 2 notes raised by an octave"}},
  };
  // The expectations do not stop the loop, so one failing row does not hide the rows after it; the
  // trace tells which arguments failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args);
    // Warnings alone leave the exit code at 0.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    std::string err;
    for (const std::string& line : c.err) err += kPrefix + line + "\n";
    EXPECT_EQ(r.err, err);
  }
}

TEST_F(MidiRun, ListsTracksAndChannels) {
  // Track 1 of this file has no notes and is not listed, but it still counts: the numbers shown
  // are the ones that --track takes.
  const Result one = Run({"--list-tracks", "two_tracks.mid"});
  EXPECT_EQ(one.exit_code, 0);
  EXPECT_EQ(one.out,
            "track 2, channel 2: \"Bass\", 2 notes, G2 (43) to C3 (48)\n"
            "track 3, channel 1: \"Tune\", 3 notes, E5 (76) to C6 (84), the melody taken\n");
  // The part that --track and --channel take is the one marked.
  const Result chosen = Run({"--list-tracks", "--track=2", "two_tracks.mid"});
  EXPECT_EQ(chosen.out,
            "track 2, channel 2: \"Bass\", 2 notes, G2 (43) to C3 (48), the melody taken\n"
            "track 3, channel 1: \"Tune\", 3 notes, E5 (76) to C6 (84)\n");
  // The melody is not simply the part with the most notes or the highest ones: the piano has 12
  // notes up to key 81, the flute 6 up to 74, and the flute is taken.
  const Result band = Run({"--list-tracks", "band.mid"});
  EXPECT_EQ(band.out,
            "track 1, channel 2: \"Bass\", 4 notes, C2 (36) to G2 (43)\n"
            "track 2, channel 1: \"Piano\", 12 notes, B4 (71) to A5 (81)\n"
            "track 3, channel 3: \"Flute\", 6 notes, G4 (67) to D5 (74), the melody taken\n");
  EXPECT_EQ(one.err, "");
  // With more than one file each line starts with the file's name; with a single file, as above,
  // it does not.
  const Result two = Run({"--from=midi", "--list-tracks", "percussion.mid", "chords.mid"});
  EXPECT_EQ(two.exit_code, 0);
  EXPECT_EQ(two.out,
            "percussion.mid: track 1, channel 1: 3 notes, G4 (67) to B4 (71), the melody taken\n"
            "percussion.mid: track 1, channel 10 (percussion): 8 notes, C2 (36) to F#2 (42)\n"
            "chords.mid: track 1, channel 1: 10 notes, C4 (60) to D5 (74), the melody taken\n");
  // Listing gives no warning about notes left out, although percussion.mid and chords.mid both
  // cause one when they are converted.
  EXPECT_EQ(two.err, "");
}

TEST_F(MidiRun, RefusesFilesWithTheByteWhereTheyGoWrong) {
  // Keeps the first 60 bytes, so the data runs out at offset 60, the byte that the message must
  // name.
  const std::string cut = ReadFile(dir_ / "two_tracks.mid").substr(0, 60);
  WriteFile(dir_ / "cut.mid", cut);
  // The extension alone makes this a MIDI file. Its content then fails at byte 0, and is not tried
  // as keypad text.
  WriteFile(dir_ / "text.midi", "1 2 3\n");
  WriteFile(dir_ / "drums.mid", Smf(0, 96, {NoteEvents(10, {{36, 0, 48}, {38, 0, 48}})}));
  // In a division with its top bit set the high byte is a negative frame rate: 0xE7 is -25 as a
  // signed byte, so 25 frames a second. The field starts at byte 12, after "MThd" (4 bytes), the
  // header's length (4), the format (2) and the number of tracks (2).
  WriteFile(dir_ / "smpte.mid", Header(1, 1, 0xE728) + Track(EndOfTrack()));
  // One track without events of its own and one with just a name: a valid file that has nothing to
  // list.
  WriteFile(dir_ / "silent.mid", Smf(1, 96, {"", Bytes({0x00, 0xFF, 0x03, 4}) + "Tune"}));
  // The 14 bytes of the header come on top of kMidiMaxBytes: 16777216 + 14 = 16777230. The
  // expected message gives the size and no byte offset, as the file is refused for its length and
  // not for what it holds.
  WriteFile(dir_ / "large.mid", Header(0, 1, 96) + std::string(kMidiMaxBytes, '\0'));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Offsets count from 0, so the format field, after "MThd" and the length, is byte 8. Asking for
  // a track beyond the last one and for a track without notes give different messages:
  // two_tracks.mid has 3 tracks, and its first is silent.
  const std::vector<Case> cases = {
      {{"format_2.mid"},
       "format_2.mid, byte 8: MIDI format 2 is not read, only formats 0 and 1 (format 2 holds "
       "separate songs)"},
      {{"cut.mid"}, "cut.mid, byte 60: the MIDI file is cut short"},
      {{"text.midi"},
       "text.midi, byte 0: not a Standard MIDI File (it does not start with \"MThd\")"},
      {{"smpte.mid"},
       "smpte.mid, byte 12: time in SMPTE frames (25 a second) is not read, only ticks a quarter "
       "note"},
      {{"large.mid"}, "large.mid: a file of 16777230 bytes, more than the 16777216 that are read"},
      {{"--list-tracks", "silent.mid"}, "silent.mid: no notes in any track"},
      {{"--list-tracks", "large.mid"},
       "large.mid: a file of 16777230 bytes, more than the 16777216 that are read"},
      {{"drums.mid"},
       "drums.mid: the only notes are percussion, on channel 10; --channel=10 takes them as a "
       "melody"},
      {{"--track=4", "two_tracks.mid"},
       "two_tracks.mid: no track 4, the file has 3 (--list-tracks shows them)"},
      {{"--track=1", "two_tracks.mid"},
       "two_tracks.mid: no notes in track 1 (--list-tracks shows where they are)"},
      {{"--channel=2", "--track=3", "two_tracks.mid"},
       "two_tracks.mid: no notes on channel 2 of track 3 (--list-tracks shows where they are)"},
      {{"--channel=16", "two_tracks.mid"},
       "two_tracks.mid: no notes on channel 16 (--list-tracks shows where they are)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args);
    // 1 is for an input that cannot be converted; a command line that makes no sense gives 2, as
    // the next test expects.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kPrefix + c.err + "\n");
  }
}

TEST_F(MidiRun, RefusesCommandLinesThatDoNotFit) {
  // The file exists, so a refusal that names it comes from the options and not from a failure to
  // open it.
  WriteFile(dir_ / "keys.txt", "1 2 3");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The numbers lie just outside the ranges: 0 and 65536 around tracks 1 to 65535, and 17 after
  // channel 16. "+1" would be in range as a number, but a sign is not accepted. With --list-tracks
  // alone there is no file name to show that the input is MIDI, so --from is asked for.
  const std::vector<Case> cases = {
      {{"--track=0", "chords.mid"},
       "invalid track '0': a whole number from 1 to 65535 is expected"},
      {{"--track=65536", "chords.mid"},
       "invalid track '65536': a whole number from 1 to 65535 is expected"},
      {{"--channel=17", "chords.mid"},
       "invalid channel '17': a whole number from 1 to 16 is expected"},
      {{"--channel=+1", "chords.mid"},
       "invalid channel '+1': a whole number from 1 to 16 is expected"},
      {{"--voice=top", "chords.mid"}, "unknown voice 'top' (highest, lowest or latest)"},
      {{"--track=2", "keys.txt"},
       "--track, --channel, --voice and --list-tracks are for MIDI files: give --from=midi"},
      {{"--list-tracks"},
       "--track, --channel, --voice and --list-tracks are for MIDI files: give --from=midi"},
      {{"--lines", "chords.mid"}, "--from=midi reads each file whole: not with --lines"},
      {{"--list-tracks", "--wav=x.wav", "chords.mid"},
       "--list-tracks converts nothing: neither --wav nor --midi"},
      {{"chords.mid", "keys.txt"}, "some inputs are MIDI files and some are not: give --from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    // The prefix stands only before the first line; the usage lines follow without it.
    EXPECT_EQ(r.err, kPrefix + c.err +
                         "\nUsage: quavix-convert [OPTION]... [FILE]...\n"
                         "Try 'quavix-convert --help' for more information.\n");
  }
}

TEST_F(MidiRun, SpeaksFrench) {
  const Result r = Run({"--voice=lowest", "-f", "rtttl", "chords.mid"}, kFrenchUtf8);
  EXPECT_EQ(r.exit_code, 0);
  // Looks for the message inside the output, whereas the refusal below is compared whole.
  EXPECT_NE(r.err.find("chords.mid : 6 notes qui sonnaient avec d'autres laissées de côté, pour "
                       "garder une seule ligne (--voice=lowest)\n"),
            std::string::npos)
      << r.err;
  const Result cut = Run({"format_2.mid"}, kFrenchUtf8);
  EXPECT_EQ(cut.err,
            "quavix-convert: format_2.mid, octet 8 : le format MIDI 2 n'est pas lu, seulement les "
            "formats 0 et 1 (le format 2 contient des morceaux séparés)\n");
}

// What --midi writes, --from=midi reads: the MIDI file of the longest
// melody of the notation with the most notes a character (the Nokia
// Composer's keys, one a key); a MIDI file of exactly kMidiMaxBytes; and
// none longer, which is refused before a byte is written.
TEST_F(MidiRun, ReadsBackWhatItWrites) {
  // Each '1' is a quarter note c, expected back as "4c2 ", so the text read back has four
  // characters for each key.
  WriteFile(dir_ / "keys.txt", std::string(kImportMaxChars, '1'));
  Result r = Run({"--from=nokia-keys", "--midi=keys.mid", "keys.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string quarters;
  for (std::size_t i = 0; i < kImportMaxChars; ++i) quarters += "4c2 ";
  r = Run({"keys.mid"});
  EXPECT_EQ(r.exit_code, 0) << r.err.substr(0, 200);
  // EXPECT_EQ would print both texts on a failure, and they are very long; this prints only the
  // size.
  EXPECT_TRUE(r.out == quarters + "\n") << r.out.size();

  // Quarter notes one after the other, each written in 9 bytes (a delta of
  // 0, a note on, a delta of 480 and a note off); a quarter rest before a
  // note makes the delta before it a byte longer. The file's other events
  // (its name "dense", tempo, program and end) take 45 bytes.
  const std::size_t notes = (kMidiMaxBytes - 45) / 9;
  // With 16777216 bytes allowed, 16777171 are left for notes: 1864130 notes of 9 bytes take
  // 16777170, and 1 byte remains. One rest therefore fills the file exactly, and two make the
  // 16777217 bytes named in the refusal below.
  const int longest_with_rests = static_cast<int>((kMidiMaxBytes - 45) % 9);
  for (const int rests : {longest_with_rests, longest_with_rests + 1}) {
    SCOPED_TRACE(rests);
    std::vector<SmfNote> events(notes, SmfNote{72, 0, 96});
    // A delta holds 7 bits a byte, so the 480 ticks of a rest need two bytes where 0 needs one.
    // Each rest goes before a different note, from the second one on, to add exactly one byte
    // each.
    for (int i = 1; i <= rests; ++i) events[static_cast<std::size_t>(i)].wait = 96;
    // The file's name is part of the sum: "dense" becomes the melody's name and its five letters
    // are among the 45 bytes. Another name of a different length would shift the limit.
    WriteFile(dir_ / "dense.mid", Smf(0, 96, {NoteEvents(1, events)}));
    // The round that fits leaves most.mid behind, which would make the check that the refused
    // round wrote no file fail. Removing a file that is not there, as in the first round, does no
    // harm.
    std::filesystem::remove(dir_ / "most.mid");
    r = Run({"-q", "dense.mid", "--midi=most.mid"});
    if (rests == longest_with_rests) {
      // Stops here on failure, because the checks after it need the file.
      ASSERT_EQ(r.exit_code, 0) << r.err;
      ASSERT_EQ(std::filesystem::file_size(dir_ / "most.mid"), kMidiMaxBytes);
      // A file of exactly the limit must still be read: the limit itself is allowed.
      const Result back = Run({"-q", "most.mid"});
      EXPECT_EQ(back.exit_code, 0) << back.err;
      EXPECT_TRUE(back.out == r.out);
    } else {
      EXPECT_EQ(r.exit_code, 1);
      // -q does not silence a refusal, which is an error and not a warning.
      EXPECT_EQ(r.err, std::string(kPrefix) +
                           "most.mid: the MIDI file would be 16777217 bytes, "
                           "more than the 16777216 that --from=midi reads\n");
      EXPECT_FALSE(std::filesystem::exists(dir_ / "most.mid"));
    }
  }
}

// A keypad melody played into a MIDI file and read back gives the same
// keys, so the same Sendo text: every note, length and octave, the rests
// (one at a time: MIDI keeps a silence, not how it was split) and the
// sharps (but of e and b, which MIDI holds as f and as the c above).
TEST_F(MidiRun, KeypadMelodiesComeBackThroughTheirMidiFiles) {
  // A fixed seed makes the generator give the same numbers on each run, so a failing melody can be
  // had again.
  std::mt19937 random(19);
  // Two melodies written by hand, one of them with a rest at both ends, where a silence is easily
  // lost; the loop adds ten generated ones to make twelve.
  std::vector<std::string> melodies = {"1 2#8 3*88 0 5#*88", "0 6*8 1# 088 4#* 0"};
  while (melodies.size() < 12) {
    std::string keys = TypicalMelody(random, 1 + random() % 100);
    std::string kept;
    bool rest = false;
    // Relies on a space after each key, the last one included: at moves to end + 1, which has to
    // pass the end of keys for the loop to finish.
    for (std::size_t at = 0; at < keys.size();) {
      const std::size_t end = keys.find(' ', at);
      const std::string key = keys.substr(at, end - at);
      at = end + 1;
      // at has already moved on, so skipping a key cannot stall the loop. A skipped e or b sharp
      // leaves rest as it was, so rests that only such a key kept apart do not become neighbours:
      // "0 3# 0 1 " is kept as "0 1 ".
      if (key.rfind("3#", 0) == 0 || key.rfind("7#", 0) == 0 || (rest && key[0] == '0')) continue;
      rest = key[0] == '0';
      kept += key + " ";
    }
    melodies.push_back(kept);
  }
  for (const std::string& keys : melodies) {
    SCOPED_TRACE(keys);
    // The expected text comes straight from the converter, without the program; the added line
    // break is the one that the program writes after a melody.
    const std::string sendo = std::string(ConvertMelody(keys)) + "\n";
    WriteFile(dir_ / "keys.txt", keys);
    // Writing the MIDI file does not replace the usual output, so the Sendo text is checked in the
    // same run.
    const Result played = Run({"--tempo=90", "--midi=tune.mid", "keys.txt"});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(played.out, sendo);
    const Result back = Run({"-f", "alcatel", "-o", "back.txt", "tune.mid"});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    // Silence here means that nothing was raised, shortened or left out on the way back.
    EXPECT_EQ(back.err, "");
    // The keys in back.txt are converted once more and compared as Sendo text, so their spacing
    // need not match that of the melody they came from.
    const Result again = Run({"back.txt"});
    EXPECT_EQ(again.out, sendo);
  }
}

}  // namespace

}  // namespace quavix

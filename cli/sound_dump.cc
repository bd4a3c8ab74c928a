// Test helper: converts the Alcatel melody of its second argument and prints
// what the note model makes of it at the tempo of its first argument: the
// RTTTL line, then one line a note, "p SECONDS" for a rest or
// "MIDI HERTZ SECONDS" for a note. With a third and a fourth argument it also
// writes the melody as a WAV and as a MIDI file there.
#include "melody.h"
#include "notes.h"
#include "midi.h"
#include "outfile.h"
#include "rtttl.h"
#include "wav.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: sound_dump BPM ALCATEL-MELODY [WAV MIDI]\n");
    return 2;
  }
  const int bpm = std::atoi(argv[1]);
  const NotesResult r = ReadNotes(ConvertMelody(argv[2]));
  if (!r.ok()) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return 1;
  }
  std::printf("%s\n", RtttlLine("quavix", r.notes, bpm).c_str());
  for (const Note& note : r.notes) {
    if (note.rest) {
      std::printf("p %.9f\n", LengthSeconds(note, bpm));
    } else {
      std::printf("%d %.6f %.9f\n", MidiNumber(note), FrequencyHz(note), LengthSeconds(note, bpm));
    }
  }
  std::string error;
  if (argc == 5 && (!WriteWholeFile(argv[3], WavBytes(r.notes, bpm), &error) ||
                    !WriteWholeFile(argv[4], MidiBytes(r.notes, bpm, "quavix"), &error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

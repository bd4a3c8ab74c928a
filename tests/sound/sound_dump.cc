// Test helper: converts the Alcatel melody of its second argument and prints
// what the note model makes of it at the tempo of its first argument: the
// RTTTL line, then one line a note, "p SECONDS" for a rest or
// "MIDI HERTZ SECONDS" for a note. With a third and a fourth argument it also
// writes the melody as a WAV and as a MIDI file there. With "--rtttl FILE",
// the same lines of the RTTTL melody in FILE as the reader takes it, at its
// own tempo, after the tempo alone on the first line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/outfile.h"
#include "converter/melody.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"
#include "sound/midi.h"
#include "sound/wav.h"

using quavix::ConvertMelody;
using quavix::FrequencyHz;
using quavix::LengthSeconds;
using quavix::MidiBytes;
using quavix::MidiNumber;
using quavix::Note;
using quavix::ReadSendo;
using quavix::RtttlLine;
using quavix::TuneRead;
using quavix::WavBytes;
using quavix::WriteWholeFile;

namespace {

void PrintNotes(const std::vector<Note>& notes, int bpm) {
  for (const Note& note : notes) {
    if (note.rest) {
      std::printf("p %.9f\n", LengthSeconds(note, bpm));
    } else {
      std::printf("%d %.6f %.9f\n", MidiNumber(note), FrequencyHz(note), LengthSeconds(note, bpm));
    }
  }
}

int DumpRtttl(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 1;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  const TuneRead r = quavix::ReadRtttl(text);
  if (!r.ok()) {
    std::fprintf(stderr, "%s: unreadable: %s\n", path, r.error.token.c_str());
    return 1;
  }
  std::printf("%d\n", r.tune.tempo);
  PrintNotes(r.tune.notes, r.tune.tempo);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--rtttl") return DumpRtttl(argv[2]);
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: sound_dump BPM ALCATEL-MELODY [WAV MIDI]\n");
    return 2;
  }
  const int bpm = std::atoi(argv[1]);
  const TuneRead r = ReadSendo(ConvertMelody(argv[2]));
  if (!r.ok()) {
    std::fprintf(stderr, "unreadable converted text: %s\n", r.error.token.c_str());
    return 1;
  }
  const std::vector<Note>& notes = r.tune.notes;
  std::printf("%s\n", RtttlLine("quavix", notes, bpm).c_str());
  PrintNotes(notes, bpm);
  if (argc == 5 && (!WriteWholeFile(argv[3], WavBytes(notes, bpm)) ||
                    !WriteWholeFile(argv[4], MidiBytes(notes, bpm, "quavix"))))
    return 1;
  return 0;
}

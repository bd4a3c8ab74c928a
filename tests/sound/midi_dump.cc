// Test helper: reads the MIDI file of its first argument and prints the
// melody taken from it by track, channel and voice (its next arguments: 0 0
// highest when left out): a line of counts, the name, the notes as
// "4.#c2 8-" (length, dots, sharp, letter, octave, or "-" for a rest) and
// the tracks and channels left out. With "parts" as its second argument, one
// line a track and channel: "TRACK CHANNEL NOTES LOWEST HIGHEST".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "notation/midi_reader.h"
#include "notation/midi_voice.h"

using quavix::MidiChoice;
using quavix::MidiMelody;
using quavix::MidiVoice;
using quavix::Note;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: midi_dump FILE [parts | TRACK CHANNEL highest|lowest|latest]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const quavix::MidiReadResult r = quavix::ReadMidi(bytes);
  if (!r.ok()) {
    std::printf("error %d at %zu %s\n", static_cast<int>(r.error.kind), r.error.offset,
                r.error.token.c_str());
    return 1;
  }
  if (argc == 3) {
    for (const quavix::MidiPart& p : quavix::MidiParts(r.file)) {
      std::printf("%d %d %d %d %d\n", p.track, p.channel, p.notes, p.lowest, p.highest);
    }
    return 0;
  }
  MidiChoice choice;
  if (argc == 5) {
    choice.track = std::atoi(argv[2]);
    choice.channel = std::atoi(argv[3]);
    const std::string voice = argv[4];
    choice.voice = voice == "lowest"   ? MidiVoice::kLowest
                   : voice == "latest" ? MidiVoice::kLatest
                                       : MidiVoice::kHighest;
  }
  const MidiMelody m = quavix::MidiToTune(r.file, choice);
  std::printf(
      "status %d track %d channel %d tempo %d changes %d overlapped %d shortened %d "
      "moved %d long %d\n",
      static_cast<int>(m.status), m.track, m.channel, m.tune.tempo, m.tempo_changes, m.overlapped,
      m.shortened, m.moved, m.long_rests);
  std::printf("name %s\nnotes", m.tune.name.c_str());
  for (const Note& note : m.tune.notes) {
    std::printf(" %d%.*s", note.length, note.dots, "..");
    if (note.rest) {
      std::printf("-");
    } else {
      std::printf("%s%c%d", note.sharp ? "#" : "", note.letter, note.octave);
    }
  }
  std::printf("\nleft");
  for (const quavix::MidiLeftOut& l : m.left_out) {
    std::printf(" %d/%d/%d", l.track, l.channel, l.notes);
  }
  std::printf("\n");
  return 0;
}

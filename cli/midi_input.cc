/*
 * Turns the bytes of a MIDI file into a text listing of its parts, a part being the notes of one
 * track on one channel. The bytes are read first, the parts are gathered from the result, and the
 * choice then picks the one to mark. Both failing checks come before the first append, so a false
 * return leaves the caller's string as it was.
 */
#include "cli/midi_input.h"

#include <cstdio>
#include <vector>

#include "cli/message.h"
#include "cli/outcomes.h"
#include "notation/midi_reader.h"
#include "notation/midi_voice.h"

namespace quavix {

namespace {

// The name of a MIDI note number as MIDI users name it, C4 being middle C
// (60): "C4", "F#2", "G9", "C-1".
std::string KeyName(int key) {
  static constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
  // `key` must not be negative, or the index falls before the table. For 61, 61 % 12 = 1 gives
  // "C#" and 61 / 12 - 1 = 4 the octave: "C#4".
  return kNames[key % 12] + std::to_string(key / 12 - 1);
}

}  // namespace

bool MidiTrackList(const char* input, std::string_view bytes, std::string_view prefix,
                   std::string* lines, const MidiChoice& choice) {
  const MidiReadResult r = ReadMidi(bytes);
  if (!r.ok()) {
    const std::string said = MidiErrorSaid(input, r.error, ProgramWords());
    if (!said.empty()) Message(0, "%s", said.c_str());
    return false;
  }
  const std::vector<MidiPart> parts = MidiParts(r.file);
  if (parts.empty()) {
    Message(0, _("%s: no notes in any track"), input);
    return false;
  }
  const MidiPart* taken = MelodyPart(r.file, parts, choice);
  for (const MidiPart& part : parts) {
    // Parts count tracks from 1, the vector from 0: track 1 is tracks[0].
    const std::string& name = r.file.tracks[static_cast<std::size_t>(part.track - 1)].name;
    const char* percussion = part.channel == kMidiPercussionChannel ? _(" (percussion)") : "";
    const unsigned long count = static_cast<unsigned long>(part.notes);
    const std::string lowest = KeyName(part.lowest);
    const std::string highest = KeyName(part.highest);
    *lines += prefix;
    if (name.empty()) {
      *lines +=
          Format(TranslatePlural("track %d, channel %d%s: %d note, %s (%d) to %s (%d)",
                                 "track %d, channel %d%s: %d notes, %s (%d) to %s (%d)", count),
                 part.track, part.channel, percussion, part.notes, lowest.c_str(), part.lowest,
                 highest.c_str(), part.highest);
    } else {
      *lines += Format(
          TranslatePlural("track %d, channel %d%s: \"%s\", %d note, %s (%d) to %s (%d)",
                          "track %d, channel %d%s: \"%s\", %d notes, %s (%d) to %s (%d)", count),
          part.track, part.channel, percussion, ShownToken(name).c_str(), part.notes,
          lowest.c_str(), part.lowest, highest.c_str(), part.highest);
    }
    // Compares addresses, not contents, so the loop must bind `part` by reference: a copy would
    // never match.
    if (&part == taken) *lines += _(", the melody taken");
    *lines += '\n';
  }
  return true;
}

}  // namespace quavix

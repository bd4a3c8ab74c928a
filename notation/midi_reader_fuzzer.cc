// libFuzzer target: any bytes are read as a MIDI file or refused with an
// offset inside them, and what is read makes melodies of valid notes, each
// no longer in notes than the file, whichever voice takes them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "notation/midi_reader.h"
#include "notation/midi_voice.h"

using quavix::MidiChoice;
using quavix::MidiFile;
using quavix::MidiMelody;
using quavix::MidiNote;
using quavix::MidiReadResult;
using quavix::MidiToTune;
using quavix::MidiVoice;
using quavix::Note;

namespace {

bool ValidNote(const Note& note) {
  const int length = note.length;
  if (length != 1 && length != 2 && length != 4 && length != 8 && length != 16 && length != 32) {
    return false;
  }
  if (note.dots < 0 || note.dots > 2 || note.triplet) return false;
  if (length == 32 && note.dots > 0) return false;
  if (length == 16 && note.dots > 1) return false;
  return note.rest || (note.octave >= -4 && note.octave <= 6);
}

void Check(const MidiFile& file) {
  std::size_t all_notes = 0;
  for (const auto& track : file.tracks) {
    for (const MidiNote& note : track.notes) {
      if (note.start < 0 || note.end < note.start || note.key < 0 || note.key > 127 ||
          note.channel < 1 || note.channel > 16) {
        std::abort();
      }
    }
    all_notes += track.notes.size();
  }
  for (MidiVoice voice : {MidiVoice::kHighest, MidiVoice::kLowest, MidiVoice::kLatest}) {
    for (MidiChoice choice :
         {MidiChoice{0, 0, voice}, MidiChoice{2, 0, voice}, MidiChoice{0, 10, voice}}) {
      const MidiMelody melody = MidiToTune(file, choice);
      std::size_t sounded = 0;
      for (const Note& note : melody.tune.notes) {
        if (!ValidNote(note)) std::abort();
        if (!note.rest) ++sounded;
      }
      if (sounded > all_notes || melody.tune.tempo < 1) std::abort();
      // Each silence, before, between and after the notes, is at most four
      // wholes less a 32nd: three wholes and one rest of each shorter length.
      if (melody.tune.notes.size() > sounded + 8 * (sounded + 1)) std::abort();
      if (melody.ok() != (sounded > 0 || melody.status == MidiMelody::Status::kNoNotes)) {
        std::abort();
      }
    }
  }
  // The part taken by default: one that holds notes, never percussion when
  // another part has notes, and what --list-tracks marks.
  const std::vector<quavix::MidiPart> parts = quavix::MidiParts(file);
  const quavix::MidiPart* part = quavix::MelodyPart(file, parts, MidiChoice{});
  const MidiMelody melody = MidiToTune(file, MidiChoice{});
  bool other = false;
  for (const quavix::MidiPart& any : parts) {
    if (any.alone < 0 || any.alone > any.notes) std::abort();
    other |= any.channel != quavix::kMidiPercussionChannel;
  }
  if (other != (part != nullptr)) std::abort();
  if (part != nullptr && (part->notes == 0 || part->channel == quavix::kMidiPercussionChannel ||
                          melody.track != part->track || melody.channel != part->channel))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MidiReadResult r = quavix::ReadMidi(bytes);
  if (!r.ok()) {
    if (r.error.offset > size || !r.file.tracks.empty()) std::abort();
    return 0;
  }
  Check(r.file);
  return 0;
}

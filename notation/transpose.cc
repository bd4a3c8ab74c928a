/*
 * Moves melodies by turning a note into a semitone count, adding to it, and spelling the sum back
 * as letter, sharp and octave. Moves by whole octaves skip that round trip and change only the
 * octave number. The octave search also works on octave numbers alone, scoring each candidate
 * shift over the entire tune. Rests pass through unchanged and count nowhere.
 */
#include "notation/transpose.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quavix {

namespace {

constexpr int kOctave = 12;

// The MIDI number of the c of octave 0, where PitchOf starts counting.
constexpr int kMidiOfPitchZero = 48;

// Floor division and its remainder, for pitches below octave 0.
int FloorDiv(int a, int b) {
  // Integer division truncates toward zero, so one is taken off when a remainder is left and the
  // signs differ: -1 / 12 gives 0, corrected to -1, which makes pitch -1 the b of octave -1.
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

int PitchOf(const Note& note) {
  return MidiNumber(note) - kMidiOfPitchZero;
}

Note AtPitch(Note note, int pitch) {
  if (note.rest) return note;
  static constexpr char kLetters[] = "ccddeffggaab";
  static constexpr bool kSharps[] = {false, true,  false, true,  false, false,
                                     true,  false, true,  false, true,  false};
  const int octave = FloorDiv(pitch, kOctave);
  const int semitone = pitch - octave * kOctave;
  note.octave = octave;
  note.letter = kLetters[semitone];
  note.sharp = kSharps[semitone];
  return note;
}

std::vector<Note> Transposed(const std::vector<Note>& notes, int semitones) {
  std::vector<Note> moved = notes;
  for (Note& note : moved) {
    if (note.rest) continue;
    // Holds for moves down too: -24 % 12 is 0 and -24 / 12 is -2.
    if (semitones % kOctave == 0) {
      note.octave += semitones / kOctave;
    } else {
      note = AtPitch(note, PitchOf(note) + semitones);
    }
  }
  return moved;
}

OctaveShift BestOctaveShift(const std::vector<Note>& notes, int min_octave, int max_octave) {
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (const Note& note : notes) {
    if (note.rest) continue;
    lowest = std::min(lowest, note.octave);
    highest = std::max(highest, note.octave);
  }
  OctaveShift best;
  // Without a note both still hold their start values, and the loop bounds below could overflow.
  if (lowest > highest) return best;
  // The shifts worth trying: beyond them no note is inside.
  long best_distance = 0;
  bool found = false;
  for (int shift = min_octave - highest; shift <= max_octave - lowest; ++shift) {
    OctaveShift tried;
    tried.octaves = shift;
    long distance = 0;
    for (const Note& note : notes) {
      if (note.rest) continue;
      const int octave = note.octave + shift;
      if (octave < min_octave) {
        ++tried.outside;
        distance += min_octave - octave;
      } else if (octave > max_octave) {
        ++tried.outside;
        distance += octave - max_octave;
      } else {
        ++tried.inside;
      }
    }
    bool better = !found || tried.inside > best.inside;
    // For c1 c4 into octaves 2 to 3, shifts -1 and 1 each bring one note in and leave the other 2
    // octaves out, so the sign decides and 1 wins.
    if (found && tried.inside == best.inside) {
      if (distance != best_distance) {
        better = distance < best_distance;
      } else if (std::abs(shift) != std::abs(best.octaves)) {
        better = std::abs(shift) < std::abs(best.octaves);
      } else {
        better = shift > best.octaves;
      }
    }
    if (better) {
      best = tried;
      best_distance = distance;
      found = true;
    }
  }
  if (best.inside == 0) {
    // No shift brings a note in (the octaves are empty): leave the tune.
    OctaveShift none;
    for (const Note& note : notes) none.outside += !note.rest;
    return none;
  }
  return best;
}

}  // namespace quavix

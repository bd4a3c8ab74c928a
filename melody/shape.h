// What a melody is made into before it is written: moved by semitones or
// octaves, shifted whole into a player's octaves, and made to fit a phone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "notation/note.h"
#include "notation/profile.h"
#include "notation/profile_check.h"
#include "notation/transpose.h"

namespace quavix {

// The most semitones a melody is moved by either way (--transpose): ten
// octaves and a half, as far as a MIDI note goes.
constexpr int kMaxTranspose = 127;
// The most octaves (--octave) either way.
constexpr int kMaxOctaves = 10;

// What is asked of the melody's shape.
struct ShapeRequest {
  // Semitones to move every note by, octaves counted in (--transpose plus
  // 12 times --octave).
  int semitones = 0;
  // How notes outside the octaves are brought in.
  OctaveFit octaves = OctaveFit::kFold;
  // The octaves of the player when no phone is named (those of the output
  // notation): what OctaveFit::kShift shifts into.
  int min_octave = -2;
  int max_octave = 6;
  // The phone the melody is made for (--phone), or nullptr.
  const Profile* phone = nullptr;
};

// What Shape did.
struct ShapeOutcome {
  // With OctaveFit::kShift: the shift it chose and the notes in and out.
  bool shifted = false;
  OctaveShift shift;
  // With a phone: what fitting the melody to it changed.
  ProfileFitCounts phone;
};

// `tune` moved by `request.semitones`; then, with OctaveFit::kShift, moved
// by the octaves that bring most of its notes into the phone's octaves (or
// the request's own when no phone is named); then, with a phone, fitted to
// it (FitToProfile, which folds what is still outside). Without a phone and
// with OctaveFit::kFold, only the move: the notation's own fit folds.
Tune Shape(const Tune& tune, const ShapeRequest& request, ShapeOutcome* outcome);

// The text of a melody in a notation, made to fit what a phone takes.
struct FittedText {
  std::string text;
  // The size of the whole melody's text, in characters or bytes as the
  // phone counts, and the notes and rests cut from its end to fit.
  std::size_t size = 0;
  int dropped = 0;
};

// `write` of `tune`, with as many notes cut from the end as it takes for
// the text to hold at most the phone's characters (counted as UTF-8
// characters) and bytes. A phone without such a limit takes it whole.
FittedText WriteToFit(const Tune& tune, const Profile& phone,
                      const std::function<std::string(const Tune&)>& write);

}  // namespace quavix

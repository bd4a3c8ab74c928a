// Melodies played into a WAV file, as a phone's buzzer would play them.
#pragma once

#include "sound/notes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quavix {

constexpr int kWavSampleRate = 22050;

// The sample at which a note starts after `eighths` eighths of the melody.
// Computed from the melody's start, so lengths never drift.
std::size_t WavSampleAt(long eighths, int bpm);

// The samples that end each note in silence, so that repeated notes are
// heard apart: an eighth of the note, at most 30 ms.
std::size_t WavGapSamples(const Note& note, int bpm);

// The whole file: 16-bit mono PCM, a square-like tone for each note (odd
// harmonics below half the sample rate), silence for the rests.
std::string WavBytes(const std::vector<Note>& notes, int bpm);

}  // namespace quavix

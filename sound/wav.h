// Melodies played into a WAV file, as a phone's buzzer would play them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "notation/note.h"

namespace quavix {

constexpr int kWavSampleRate = 22050;

// The most bytes of samples a WAV file holds: its sizes are 32-bit, and the
// RIFF chunk holds 36 bytes more than the samples, which are whole 16-bit
// ones.
constexpr std::uint64_t kWavMaxDataBytes = 0xFFFFFFFFu - 36 - 1;

// The sample at which a note starts after `ticks` ticks (kTicksPerWhole)
// of the melody. Computed from the melody's start, so lengths never drift.
std::uint64_t WavSampleAt(long long ticks, int bpm);

// The samples that end each note in silence, so that repeated notes are
// heard apart: an eighth of the note, at most 30 ms.
std::size_t WavGapSamples(const Note& note, int bpm);

// A melody rendered as a WAV file a piece at a time, so that the memory it
// takes does not depend on the melody's length or tempo: 16-bit mono PCM, a
// square-like tone for each note (odd harmonics below half the sample rate),
// silence for the rests. The header comes first, its sizes worked out from
// the notes' lengths.
class WavWriter {
 public:
  // Bytes of samples in each piece at most.
  static constexpr std::size_t kPieceBytes = 256 * 1024;
  // The most samples kept of the pitches' steady samples (between the
  // fades), to be taken again by the later notes of each pitch: those of 48
  // pitches (4 octaves) in the longest note at the slowest tempo, a whole
  // note twice dotted at 25 quarters a minute (16.8 s), 34 MiB.
  static constexpr std::size_t kSteadyMaxSamples = 48 * 370440;

  // `notes` must outlive the writer. At most `steady_room` steady samples
  // are kept (the same bytes with any room).
  WavWriter(const std::vector<Note>& notes, int bpm, std::size_t steady_room = kSteadyMaxSamples);

  // Runs `work(begin, end)` over parts that make [0, count) and returns once
  // all are done; the parts may run at once, on several threads.
  using ParallelFor = std::function<void(
      std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& work)>;
  // Works the samples of each pitch out with `parallel`, the same bytes as
  // without.
  void SetParallel(ParallelFor parallel) { parallel_ = std::move(parallel); }

  // The size of the whole file.
  std::uint64_t size() const { return 44 + data_bytes_; }

  // Whether the file's header can tell its sizes (kWavMaxDataBytes): a
  // writer that does not fit must not be used.
  bool fits() const { return data_bytes_ <= kWavMaxDataBytes; }

  // How long the sound lasts, in seconds.
  double seconds() const { return static_cast<double>(data_bytes_) / 2 / kWavSampleRate; }

  // Replaces `piece` with the next bytes of the file: the 44-byte header,
  // then at most kPieceBytes of samples at a time. False, with `piece`
  // empty, once the file is complete.
  bool Next(std::string& piece);

 private:
  // Moves on to the note `index_`, or past the last one.
  void StartNote();
  // The samples of the tone of the note `index_`, of `hz`, without its
  // fades, from its start, at least `samples` of them: kept, or worked out
  // and kept while there is room for them and a later note of the pitch.
  const std::vector<std::int16_t>& Steady(double hz, std::size_t samples);

  // The steady samples of a pitch, and how many of its notes with a tone
  // are still to start.
  struct Pitch {
    double hz = 0;
    std::vector<std::int16_t> samples;
    std::size_t notes_left = 0;
  };

  const std::vector<Note>& notes_;
  int bpm_;
  std::uint64_t data_bytes_;
  bool header_given_ = false;
  std::size_t index_ = 0;  // the note being rendered
  long long ticks_ = 0;    // where it starts
  double hz_ = 0;
  std::size_t tone_ = 0;                                    // its sounding samples, then
  std::size_t silence_ = 0;                                 // its silent ones
  std::size_t at_ = 0;                                      // the next of its samples
  std::size_t ramp_ = 0;                                    // its samples faded in, and faded out
  const std::vector<std::int16_t>* steady_tone_ = nullptr;  // its steady samples
  std::vector<Pitch> steady_;           // each pitch of the melody's tones, by hz
  std::size_t steady_room_;             // samples that steady_ may keep
  std::size_t steady_samples_ = 0;      // in steady_, all told
  Pitch* last_ = nullptr;               // the previous tone's pitch
  std::vector<std::int16_t> one_note_;  // a note's, when not kept
  ParallelFor parallel_;
};

// The whole file at once, as WavWriter gives it.
std::string WavBytes(const std::vector<Note>& notes, int bpm);

}  // namespace quavix

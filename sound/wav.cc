#include "sound/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quavix {

namespace {

// Peak of the fundamental; the harmonics add at most about a fifth to it.
constexpr double kLevel = 0.35 * 32767;
// Fade in and out over this many samples (2 ms), so notes start without a click.
constexpr std::size_t kRampSamples = kWavSampleRate / 500;

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Sample `n` of a tone of `hz` that lasts `samples` samples.
std::int16_t ToneSample(double hz, std::size_t samples, std::size_t n) {
  const double step = 2 * std::numbers::pi * hz / kWavSampleRate;
  const std::size_t ramp = std::min(kRampSamples, samples / 2);
  double value = 0;
  for (int harmonic = 1; harmonic * hz < kWavSampleRate / 2.0; harmonic += 2) {
    value += std::sin(step * harmonic * static_cast<double>(n)) / harmonic;
  }
  double gain = 1;
  if (n < ramp) gain = static_cast<double>(n) / ramp;
  if (samples - n <= ramp) gain = std::min(gain, static_cast<double>(samples - n - 1) / ramp);
  return static_cast<std::int16_t>(std::lround(kLevel * gain * value));
}

long long TotalTicks(const std::vector<Note>& notes) {
  long long ticks = 0;
  for (const Note& note : notes) ticks += LengthTicks(note);
  return ticks;
}

}  // namespace

std::uint64_t WavSampleAt(long long ticks, int bpm) {
  // A whole note lasts 240 / bpm seconds; round to the nearest sample.
  const long long scaled = ticks * 240 * kWavSampleRate;
  const long long per = static_cast<long long>(kTicksPerWhole) * bpm;
  return static_cast<std::uint64_t>((2 * scaled + per) / (2 * per));
}

std::size_t WavGapSamples(const Note& note, int bpm) {
  const std::size_t length = static_cast<std::size_t>(WavSampleAt(LengthTicks(note), bpm));
  return std::min<std::size_t>(length / 8, kWavSampleRate * 30 / 1000);
}

WavWriter::WavWriter(const std::vector<Note>& notes, int bpm)
    : notes_(notes), bpm_(bpm), data_bytes_(2 * WavSampleAt(TotalTicks(notes), bpm)) {
  StartNote();
}

void WavWriter::StartNote() {
  at_ = 0;
  tone_ = silence_ = 0;
  if (index_ >= notes_.size()) return;
  const Note& note = notes_[index_];
  const std::uint64_t start = WavSampleAt(ticks_, bpm_);
  ticks_ += LengthTicks(note);
  const std::size_t samples = static_cast<std::size_t>(WavSampleAt(ticks_, bpm_) - start);
  silence_ = note.rest ? samples : WavGapSamples(note, bpm_);
  tone_ = samples - silence_;
  if (!note.rest) hz_ = FrequencyHz(note);
}

bool WavWriter::Next(std::string& piece) {
  piece.clear();
  if (!header_given_) {
    header_given_ = true;
    piece = "RIFF";
    PutLE(piece, static_cast<std::uint32_t>(36 + data_bytes_), 4);
    piece += "WAVEfmt ";
    PutLE(piece, 16, 4);                  // size of the format chunk
    PutLE(piece, 1, 2);                   // PCM
    PutLE(piece, 1, 2);                   // mono
    PutLE(piece, kWavSampleRate, 4);      // samples a second
    PutLE(piece, kWavSampleRate * 2, 4);  // bytes a second
    PutLE(piece, 2, 2);                   // bytes a sample
    PutLE(piece, 16, 2);                  // bits a sample
    piece += "data";
    PutLE(piece, static_cast<std::uint32_t>(data_bytes_), 4);
    return true;
  }
  while (piece.size() < kPieceBytes && index_ < notes_.size()) {
    const std::size_t room = (kPieceBytes - piece.size()) / 2;
    if (at_ < tone_) {
      const std::size_t end = std::min(tone_, at_ + room);
      for (; at_ < end; ++at_) {
        PutLE(piece, static_cast<std::uint16_t>(ToneSample(hz_, tone_, at_)), 2);
      }
    } else {
      const std::size_t take = std::min(tone_ + silence_ - at_, room);
      piece.append(2 * take, '\0');
      at_ += take;
    }
    if (at_ == tone_ + silence_) {
      ++index_;
      StartNote();
    }
  }
  return !piece.empty();
}

std::string WavBytes(const std::vector<Note>& notes, int bpm) {
  WavWriter writer(notes, bpm);
  std::string out, piece;
  out.reserve(writer.size());
  while (writer.Next(piece)) out += piece;
  return out;
}

}  // namespace quavix

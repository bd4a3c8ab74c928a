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

void PutTone(std::string& out, double hz, std::size_t samples) {
  const double step = 2 * std::numbers::pi * hz / kWavSampleRate;
  const std::size_t ramp = std::min(kRampSamples, samples / 2);
  for (std::size_t n = 0; n < samples; ++n) {
    double value = 0;
    for (int harmonic = 1; harmonic * hz < kWavSampleRate / 2.0; harmonic += 2) {
      value += std::sin(step * harmonic * static_cast<double>(n)) / harmonic;
    }
    double gain = 1;
    if (n < ramp) gain = static_cast<double>(n) / ramp;
    if (samples - n <= ramp) gain = std::min(gain, static_cast<double>(samples - n - 1) / ramp);
    PutLE(out,
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(kLevel * gain * value))),
          2);
  }
}

}  // namespace

std::size_t WavSampleAt(long eighths, int bpm) {
  // An eighth lasts 30 / bpm seconds; round to the nearest sample.
  const long long scaled = static_cast<long long>(eighths) * 30 * kWavSampleRate;
  return static_cast<std::size_t>((2 * scaled + bpm) / (2LL * bpm));
}

std::size_t WavGapSamples(const Note& note, int bpm) {
  const std::size_t length = WavSampleAt(LengthInEighths(note), bpm);
  return std::min<std::size_t>(length / 8, kWavSampleRate * 30 / 1000);
}

std::string WavBytes(const std::vector<Note>& notes, int bpm) {
  std::string data;
  long eighths = 0;
  for (const Note& note : notes) {
    const std::size_t start = WavSampleAt(eighths, bpm);
    eighths += LengthInEighths(note);
    const std::size_t samples = WavSampleAt(eighths, bpm) - start;
    const std::size_t gap = note.rest ? samples : WavGapSamples(note, bpm);
    if (!note.rest) PutTone(data, FrequencyHz(note), samples - gap);
    data.append(2 * gap, '\0');
  }
  std::string out = "RIFF";
  PutLE(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);                  // size of the format chunk
  PutLE(out, 1, 2);                   // PCM
  PutLE(out, 1, 2);                   // mono
  PutLE(out, kWavSampleRate, 4);      // samples a second
  PutLE(out, kWavSampleRate * 2, 4);  // bytes a second
  PutLE(out, 2, 2);                   // bytes a sample
  PutLE(out, 16, 2);                  // bits a sample
  out += "data";
  PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

}  // namespace quavix

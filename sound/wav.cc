#include "sound/wav.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The tone of `hz` at sample `n`, before its level and its fades.
double ToneValue(double hz, std::size_t n) {
  const double step = 2 * std::numbers::pi * hz / kWavSampleRate;
  double value = 0;
  for (int harmonic = 1; harmonic * hz < kWavSampleRate / 2.0; harmonic += 2) {
    value += std::sin(step * harmonic * static_cast<double>(n)) / harmonic;
  }
  return value;
}

// The fade in and out of a tone of `samples` samples: its first and last
// samples that have one.
std::size_t RampOf(std::size_t samples) {
  return std::min(kRampSamples, samples / 2);
}

// Sample `n` of a tone of `hz` that lasts `samples` samples.
std::int16_t ToneSample(double hz, std::size_t samples, std::size_t n) {
  const std::size_t ramp = RampOf(samples);
  const double value = ToneValue(hz, n);
  double gain = 1;
  if (n < ramp) gain = static_cast<double>(n) / ramp;
  if (samples - n <= ramp) gain = std::min(gain, static_cast<double>(samples - n - 1) / ramp);
  return static_cast<std::int16_t>(std::lround(kLevel * gain * value));
}

// Sample `n` of a tone of `hz` between its fades, as ToneSample gives it.
std::int16_t SteadySample(double hz, std::size_t n) {
  const double gain = 1;
  return static_cast<std::int16_t>(std::lround(kLevel * gain * ToneValue(hz, n)));
}

// Writes `sample` as the two bytes of a little-endian 16-bit sample.
void PutSample(char* out, std::int16_t sample) {
  const auto bits = static_cast<std::uint16_t>(sample);
  out[0] = static_cast<char>(bits & 0xFF);
  out[1] = static_cast<char>(bits >> 8);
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

WavWriter::WavWriter(const std::vector<Note>& notes, int bpm, std::size_t steady_room)
    : notes_(notes),
      bpm_(bpm),
      data_bytes_(2 * WavSampleAt(TotalTicks(notes), bpm)),
      steady_room_(steady_room) {
  // Each pitch of a tone, with the number of its tones: the samples of a
  // pitch are kept only for its later notes.
  long long ticks = 0;
  for (const Note& note : notes) {
    const std::uint64_t start = WavSampleAt(ticks, bpm);
    ticks += LengthTicks(note);
    const std::size_t samples = static_cast<std::size_t>(WavSampleAt(ticks, bpm) - start);
    if (note.rest || samples == WavGapSamples(note, bpm)) continue;
    const double hz = FrequencyHz(note);
    auto at = std::lower_bound(steady_.begin(), steady_.end(), hz,
                               [](const Pitch& pitch, double value) { return pitch.hz < value; });
    if (at == steady_.end() || at->hz != hz) at = steady_.insert(at, Pitch{hz, {}, 0});
    ++at->notes_left;
  }
  StartNote();
}

const std::vector<std::int16_t>& WavWriter::Steady(double hz, std::size_t samples) {
  // The samples of a pitch whose last note has been written are let go of.
  if (last_ != nullptr && last_->notes_left == 0) {
    steady_samples_ -= last_->samples.size();
    std::vector<std::int16_t>().swap(last_->samples);
  }
  Pitch& pitch = *std::lower_bound(steady_.begin(), steady_.end(), hz,
                                   [](const Pitch& p, double value) { return p.hz < value; });
  last_ = &pitch;
  --pitch.notes_left;
  if (pitch.samples.size() >= samples) return pitch.samples;
  // As many as the note needs, kept while a later note of the pitch comes
  // and the room lasts; else those of this note alone, from those kept.
  const std::size_t more = samples - pitch.samples.size();
  std::vector<std::int16_t>* target = &pitch.samples;
  if (pitch.notes_left == 0) {
    steady_samples_ -= pitch.samples.size();
    one_note_.swap(pitch.samples);
    std::vector<std::int16_t>().swap(pitch.samples);
    target = &one_note_;
  } else if (steady_samples_ + more > steady_room_) {
    one_note_.assign(pitch.samples.begin(), pitch.samples.end());
    target = &one_note_;
  } else {
    steady_samples_ += more;
  }
  const std::size_t from = target->size();
  target->resize(samples);
  std::int16_t* const out = target->data();
  auto work = [hz, from, out](std::size_t begin, std::size_t end) {
    for (std::size_t n = from + begin; n < from + end; ++n) out[n] = SteadySample(hz, n);
  };
  if (parallel_) {
    parallel_(samples - from, work);
  } else {
    work(0, samples - from);
  }
  return *target;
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
  if (!note.rest && tone_ > 0) {
    hz_ = FrequencyHz(note);
    ramp_ = RampOf(tone_);
    // The samples between the fades do not depend on the note's length:
    // those of the pitch already worked out are taken again.
    steady_tone_ = &Steady(hz_, tone_ - ramp_);
  }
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
  piece.resize(kPieceBytes);
  char* const out = piece.data();
  std::size_t used = 0;
  while (used < kPieceBytes && index_ < notes_.size()) {
    const std::size_t room = (kPieceBytes - used) / 2;
    if (at_ < tone_) {
      const std::size_t end = std::min(tone_, at_ + room);
      const std::size_t steady_end = std::min(end, tone_ - ramp_);
      for (; at_ < end && at_ < ramp_; ++at_, used += 2) {
        PutSample(out + used, ToneSample(hz_, tone_, at_));
      }
      // Between the fades, the samples kept, as they are on a little-endian
      // processor.
      if (at_ < steady_end) {
        const std::int16_t* const from = steady_tone_->data() + at_;
        const std::size_t count = steady_end - at_;
        if constexpr (std::endian::native == std::endian::little) {
          std::memcpy(out + used, from, 2 * count);
        } else {
          for (std::size_t k = 0; k < count; ++k) PutSample(out + used + 2 * k, from[k]);
        }
        at_ += count;
        used += 2 * count;
      }
      for (; at_ < end; ++at_, used += 2) PutSample(out + used, ToneSample(hz_, tone_, at_));
    } else {
      const std::size_t take = std::min(tone_ + silence_ - at_, room);
      std::memset(out + used, 0, 2 * take);
      used += 2 * take;
      at_ += take;
    }
    if (at_ == tone_ + silence_) {
      ++index_;
      StartNote();
    }
  }
  piece.resize(used);
  return used > 0;
}

std::string WavBytes(const std::vector<Note>& notes, int bpm) {
  WavWriter writer(notes, bpm);
  std::string out, piece;
  out.reserve(writer.size());
  while (writer.Next(piece)) out += piece;
  return out;
}

}  // namespace quavix

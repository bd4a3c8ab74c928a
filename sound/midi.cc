#include "sound/midi.h"

#include <cstdint>

namespace quavix {

namespace {

// General MIDI program 81, "Lead 1 (square)", close to a phone's buzzer.
constexpr int kSquareLead = 80;
constexpr int kVelocity = 100;

void PutBE(std::string& out, std::uint32_t value, int bytes) {
  for (int k = bytes - 1; k >= 0; --k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The longest delta time a Standard MIDI File writes: four bytes of 7 bits.
constexpr std::uint32_t kMaxDelta = 0x0FFFFFFF;

// A delta time as a variable-length quantity, at most kMaxDelta.
void PutDelta(std::string& out, std::uint32_t ticks) {
  char groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(ticks & 0x7F);
    ticks >>= 7;
  } while (ticks != 0);
  while (count > 1) out += static_cast<char>(groups[--count] | 0x80);
  out += groups[0];
}

// A wait of `ticks` before the next event: past kMaxDelta, the longest
// deltas each followed by an empty text event, which players pass over.
void PutWait(std::string& out, std::uint64_t ticks) {
  for (; ticks > kMaxDelta; ticks -= kMaxDelta) {
    PutDelta(out, kMaxDelta);
    out += std::string("\xFF\x01\x00", 3);
  }
  PutDelta(out, static_cast<std::uint32_t>(ticks));
}

}  // namespace

std::string MidiBytes(const std::vector<Note>& notes, int bpm, std::string_view name) {
  std::string track;
  PutDelta(track, 0);
  track += "\xFF\x03";  // track name
  PutDelta(track, static_cast<std::uint32_t>(name.size()));
  track += name;
  PutDelta(track, 0);
  track += "\xFF\x51\x03";  // microseconds a quarter
  PutBE(track, static_cast<std::uint32_t>((60'000'000LL + bpm / 2) / bpm), 3);
  PutDelta(track, 0);
  track += static_cast<char>(0xC0);
  track += static_cast<char>(kSquareLead);

  // The MIDI tick of each note's start, from the melody's start, so that the
  // lengths that are no whole number of MIDI ticks (a 128th dotted) never
  // drift: every length down to a 64th is one.
  constexpr std::uint64_t kMidiTicksPerWhole = 4 * kMidiTicksPerQuarter;
  static_assert(kMidiTicksPerWhole % 64 == 0);
  auto midi_tick = [](std::uint64_t ticks) {
    return (2 * ticks * kMidiTicksPerWhole + kTicksPerWhole) / (2 * kTicksPerWhole);
  };
  std::uint64_t at = 0;       // ticks of the note model from the start
  std::uint64_t written = 0;  // MIDI ticks up to the last event
  for (const Note& note : notes) {
    const std::uint64_t start = midi_tick(at);
    at += static_cast<std::uint64_t>(LengthTicks(note));
    if (note.rest) continue;
    const std::uint64_t end = midi_tick(at);
    // A file holds the keys up to 127 (g6): the notes above it octaves down.
    int number = MidiNumber(note);
    while (number > 127) number -= 12;
    const char key = static_cast<char>(number);
    PutWait(track, start - written);
    track += static_cast<char>(0x90);
    track += key;
    track += static_cast<char>(kVelocity);
    PutWait(track, end - start);
    track += static_cast<char>(0x80);
    track += key;
    track += static_cast<char>(64);
    written = end;
  }
  const std::uint64_t waiting = midi_tick(at) - written;
  PutWait(track, waiting);
  track += std::string("\xFF\x2F\x00", 3);  // end of track

  std::string out = "MThd";
  PutBE(out, 6, 4);
  PutBE(out, 0, 2);  // format 0
  PutBE(out, 1, 2);  // one track
  PutBE(out, kMidiTicksPerQuarter, 2);
  out += "MTrk";
  PutBE(out, static_cast<std::uint32_t>(track.size()), 4);
  return out + track;
}

}  // namespace quavix

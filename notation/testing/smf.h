// For the tests: Standard MIDI Files put together byte by byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quavix {

// The bytes given as numbers 0 to 255.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out += static_cast<char>(value);
  return out;
}

// A 4-byte big-endian number.
inline std::string Be32(std::uint32_t value) {
  return Bytes({static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)});
}

// The header chunk.
inline std::string Header(int format, int tracks, int division) {
  return "MThd" + Be32(6) +
         Bytes({format >> 8, format & 0xFF, tracks >> 8, tracks & 0xFF, division >> 8,
                division & 0xFF});
}

// A track chunk around `events` (which should end with the end of track).
inline std::string Track(const std::string& events) {
  return "MTrk" + Be32(static_cast<std::uint32_t>(events.size())) + events;
}

// The end of track meta event, after a delta of 0.
inline std::string EndOfTrack() {
  return Bytes({0x00, 0xFF, 0x2F, 0x00});
}

// A file of format `format` with `division` and the tracks of `events`.
inline std::string Smf(int format, int division, const std::vector<std::string>& events) {
  std::string out = Header(format, static_cast<int>(events.size()), division);
  for (const std::string& track : events) out += Track(track + EndOfTrack());
  return out;
}

// Notes of one channel (1-16), one after the other: each {key, ticks
// before it, ticks it sounds}, with note off events.
struct SmfNote {
  int key;
  int wait;
  int ticks;
};

// A variable-length quantity.
inline std::string Quantity(std::uint32_t value) {
  std::string groups(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0)
    groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return groups;
}

// The events of `notes` on `channel`.
inline std::string NoteEvents(int channel, const std::vector<SmfNote>& notes) {
  std::string out;
  for (const SmfNote& note : notes) {
    out += Quantity(static_cast<std::uint32_t>(note.wait)) +
           Bytes({0x90 + channel - 1, note.key, 100});
    out += Quantity(static_cast<std::uint32_t>(note.ticks)) +
           Bytes({0x80 + channel - 1, note.key, 64});
  }
  return out;
}

}  // namespace quavix

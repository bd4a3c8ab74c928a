/*
 * Turns the bytes of a Standard MIDI File into tracks of notes, a list of tempos and a time
 * signature, or into an error with a byte offset. ReadMidi checks the header and walks the chunks,
 * and ReadTrack decodes the events of each MTrk chunk through a Reader that stops at the chunk's
 * end. Failures travel up as a false return with the TextError filled in, and ReadMidi then drops
 * what it has gathered, so no half-read file comes out. Ticks count from 0 in each track, and the
 * tempos are put in time order only after the last track.
 */
#include "notation/midi_reader.h"

#include <algorithm>
#include <array>

namespace quavix {

namespace {

using Kind = TextError::Kind;

// The error of `kind` at `offset`.
TextError ErrorAt(Kind kind, std::size_t offset, std::string token = {}) {
  TextError error;
  error.kind = kind;
  error.offset = offset;
  error.token = std::move(token);
  return error;
}

// A cursor over the bytes of the file that never reads past `end`.
class Reader {
 public:
  // `at` must not lie past `end`: left() is an unsigned difference and would wrap to a huge count.
  Reader(std::string_view bytes, std::size_t at, std::size_t end)
      : bytes_(bytes), at_(at), end_(end) {}

  std::size_t at() const { return at_; }
  bool done() const { return at_ >= end_; }
  std::size_t left() const { return end_ - at_; }

  // Each returns false, and sets `error`, when the bytes are not there.
  bool Byte(int* value, TextError* error) {
    if (done()) return Truncated(error);
    *value = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }
  bool Skip(std::size_t count, TextError* error) {
    // Comparing with what is left, not adding `count` to the position first, keeps a large count
    // from overflowing.
    if (count > left()) return Truncated(error);
    at_ += count;
    return true;
  }
  bool Text(std::size_t count, std::string_view* text, TextError* error) {
    if (count > left()) return Truncated(error);
    *text = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  // A variable-length quantity: at most 4 bytes of 7 bits, high first.
  bool Quantity(std::uint32_t* value, TextError* error) {
    // The start is kept so that an overlong quantity is reported at its first byte. For example
    // 0x83 0x60 gives 3 * 128 + 96 = 480, and four bytes reach at most 2^28 - 1.
    const std::size_t start = at_;
    *value = 0;
    for (int k = 0; k < 4; ++k) {
      int byte = 0;
      if (!Byte(&byte, error)) return false;
      *value = (*value << 7) | static_cast<std::uint32_t>(byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    *error = ErrorAt(Kind::kMidiQuantity, start);
    return false;
  }

 private:
  bool Truncated(TextError* error) {
    // The file's end when the chunk runs past it, else the chunk's end.
    *error = ErrorAt(Kind::kMidiTruncated, std::min(end_, bytes_.size()));
    return false;
  }

  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
};

// The caller must have checked that `count` bytes, at most 4, are there. The cast keeps bytes from
// 0x80 up from being sign-extended into the higher bits.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

// The data bytes that follow a channel message's status.
int DataBytes(int status) {
  const int type = status & 0xF0;
  return type == 0xC0 || type == 0xD0 ? 1 : 2;
}

// What one track chunk gave.
struct TrackRead {
  MidiTrack track;
  std::vector<MidiTempo> tempos;
  int tempos_without_tempo = 0;
  bool has_time_signature = false;
  int beats = 4;
  int beat_unit = 4;
};

// Reads the events of the track chunk from `at` to `end`.
bool ReadTrack(std::string_view bytes, std::size_t at, std::size_t end, int number, TrackRead* out,
               TextError* error) {
  Reader in(bytes, at, end);
  // For each channel and key, the index of the note that sounds, or -1.
  std::array<std::array<int, 128>, 16> sounding;
  // Indexes are kept, not pointers, because a push_back may move the notes.
  for (auto& keys : sounding) keys.fill(-1);
  std::vector<MidiNote>& notes = out->track.notes;
  bool has_name = false;
  std::int64_t tick = 0;
  int running = 0;  // the running status, 0 when none
  // A note off for a key that does not sound changes nothing. `tick` is captured by reference, so
  // the end is the time of the current event.
  auto end_note = [&](int channel, int key) {
    int& index = sounding[channel][key];
    if (index >= 0) notes[static_cast<std::size_t>(index)].end = tick;
    index = -1;
  };

  while (!in.done()) {
    std::uint32_t delta = 0;
    if (!in.Quantity(&delta, error)) return false;
    // Deltas under 2^28 in a file of at most 2^24 bytes keep this sum below 2^52.
    tick += delta;
    const std::size_t event_at = in.at();
    int first = 0;
    if (!in.Byte(&first, error)) return false;

    if (first == 0xF0 || first == 0xF7) {  // system exclusive, or its continuation
      std::uint32_t length = 0;
      if (!in.Quantity(&length, error) || !in.Skip(length, error)) return false;
      // After system exclusive a data byte needs a new status; the meta events below leave
      // `running` as it was.
      running = 0;
      continue;
    }
    if (first == 0xFF) {
      int type = 0;
      std::uint32_t length = 0;
      std::string_view data;
      if (!in.Byte(&type, error) || !in.Quantity(&length, error) ||
          !in.Text(length, &data, error)) {
        return false;
      }
      // The event's own delta is already in `tick`, so silence before it counts towards the
      // track's end.
      if (type == 0x2F) break;  // end of track
      // The flag, not an empty name, marks the first name as taken, so an empty first name is kept
      // too.
      if (type == 0x03 && !has_name) {
        out->track.name = std::string(data);
        has_name = true;
      } else if (type == 0x51) {
        // A tempo of 0 plays nothing, and fewer than 3 bytes give none;
        // players pass over both, and so do we, counting them.
        const std::uint32_t microseconds = data.size() >= 3 ? BigEndian(data, 0, 3) : 0;
        if (microseconds > 0) {
          out->tempos.push_back({tick, microseconds, number});
        } else {
          ++out->tempos_without_tempo;
        }
      } else if (type == 0x58 && data.size() >= 2 && !out->has_time_signature) {
        // The denominator is stored as a power of two: 3 gives 1 << 3 = 8. A signature that fails
        // the test below leaves the flag unset, so a later one can still be taken.
        const int power = static_cast<unsigned char>(data[1]);
        if (data[0] != 0 && power < 8) {
          out->has_time_signature = true;
          out->beats = static_cast<unsigned char>(data[0]);
          out->beat_unit = 1 << power;
        }
      }
      continue;
    }
    // 0xF0, 0xF7 and 0xFF are handled above, so this refuses 0xF1 to 0xF6 and 0xF8 to 0xFE.
    if (first >= 0xF0) {
      *error = ErrorAt(Kind::kMidiStatus, event_at);
      return false;
    }

    int status = first;
    std::array<int, 2> data{};
    int have = 0;
    if (first < 0x80) {
      if (running == 0) {
        *error = ErrorAt(Kind::kMidiRunningStatus, event_at);
        return false;
      }
      status = running;
      // Under running status the byte just read is already the first data byte. After 0x90 one
      // more is read, after 0xC0 none.
      data[have++] = first;
    }
    running = status;
    while (have < DataBytes(status)) {
      const std::size_t data_at = in.at();
      if (!in.Byte(&data[have], error)) return false;
      if (data[have] >= 0x80) {
        *error = ErrorAt(Kind::kMidiDataByte, data_at);
        return false;
      }
      ++have;
    }

    const int type = status & 0xF0;
    const int channel = status & 0x0F;
    const int key = data[0];
    if (type == 0x80 || (type == 0x90 && data[1] == 0)) {
      end_note(channel, key);
    } else if (type == 0x90) {
      end_note(channel, key);
      sounding[channel][key] = static_cast<int>(notes.size());
      // An end of -1 marks a note still on; ticks are never negative, so the loop after the events
      // can tell it apart.
      notes.push_back({tick, -1, key, channel + 1});
    }
  }
  for (MidiNote& note : notes) {
    if (note.end < 0) note.end = tick;
  }
  out->track.end = tick;
  return true;
}

}  // namespace

MidiReadResult ReadMidi(std::string_view bytes) {
  MidiReadResult result;
  if (bytes.size() > kMidiMaxBytes) {
    result.error = ErrorAt(Kind::kMidiTooLarge, kMidiMaxBytes);
    return result;
  }
  if (bytes.size() < 4 || bytes.substr(0, 4) != "MThd") {
    result.error = ErrorAt(Kind::kMidiNotMidi, 0);
    return result;
  }
  if (bytes.size() < 8) {
    result.error = ErrorAt(Kind::kMidiTruncated, bytes.size());
    return result;
  }
  const std::uint32_t header_length = BigEndian(bytes, 4, 4);
  if (header_length < 6) {
    result.error = ErrorAt(Kind::kMidiHeader, 4);
    return result;
  }
  if (header_length > bytes.size() - 8) {
    result.error = ErrorAt(Kind::kMidiTruncated, bytes.size());
    return result;
  }
  MidiFile& file = result.file;
  const std::uint32_t format = BigEndian(bytes, 8, 2);
  const std::uint32_t track_count = BigEndian(bytes, 10, 2);
  const std::uint32_t division = BigEndian(bytes, 12, 2);
  if (format > 1) {
    result.error = ErrorAt(Kind::kMidiFormat, 8, std::to_string(format));
    return result;
  }
  // A set top bit means SMPTE frames: 0xE728 has the high byte 231, and 256 - 231 gives the token
  // "25".
  if (division & 0x8000) {
    // The frames a second, as a negative byte, then the ticks a frame.
    result.error = ErrorAt(Kind::kMidiDivision, 12, std::to_string(256 - (division >> 8)));
    return result;
  }
  // MidiToTune divides by the division when it rounds ticks to 32nds, so 0 must not get through.
  if (division == 0) {
    result.error = ErrorAt(Kind::kMidiHeader, 12);
    return result;
  }
  file.format = static_cast<int>(format);
  file.division = static_cast<int>(division);

  bool has_time_signature = false;
  std::size_t at = 8 + header_length;
  // Only MTrk chunks add to the tracks, so others do not use up the count, and bytes after the
  // last track are not looked at. `at` never passes the file's size, which keeps the subtraction
  // below from wrapping.
  while (file.tracks.size() < track_count) {
    if (bytes.size() - at < 8) {
      result = {};
      result.error = ErrorAt(Kind::kMidiTruncated, bytes.size());
      return result;
    }
    const std::string_view type = bytes.substr(at, 4);
    const std::uint32_t length = BigEndian(bytes, at + 4, 4);
    const std::size_t data_at = at + 8;
    // A chunk that claims more than the file holds is still read as far as it goes, so a malformed
    // event in it is reported before the missing bytes are.
    const std::size_t end = data_at + std::min<std::size_t>(length, bytes.size() - data_at);
    if (type == "MTrk") {
      TrackRead read;
      TextError error;
      if (!ReadTrack(bytes, data_at, end, static_cast<int>(file.tracks.size()) + 1, &read,
                     &error)) {
        result = {};
        result.error = error;
        return result;
      }
      // The first track in file order that has a signature wins, even if a later track has one at
      // an earlier tick.
      if (read.has_time_signature && !has_time_signature) {
        has_time_signature = true;
        file.beats = read.beats;
        file.beat_unit = read.beat_unit;
      }
      file.tracks.push_back(std::move(read.track));
      file.tempos.insert(file.tempos.end(), read.tempos.begin(), read.tempos.end());
      file.tempos_without_tempo += read.tempos_without_tempo;
    }
    // This catches a cut chunk that is not MTrk, and a cut track whose end of track event came
    // before the cut.
    if (length > bytes.size() - data_at) {
      result = {};
      result.error = ErrorAt(Kind::kMidiTruncated, bytes.size());
      return result;
    }
    at = data_at + length;
  }
  // The sort must be stable: tempos were added track by track, and those at the same tick have to
  // stay in that order.
  std::stable_sort(file.tempos.begin(), file.tempos.end(),
                   [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
  return result;
}

}  // namespace quavix

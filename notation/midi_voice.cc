#include "notation/midi_voice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace quavix {

namespace internal {

namespace {

// A length of one note: in 32nds, and as the note model writes it.
struct Length {
  int thirty_seconds;
  int length;
  int dots;
};

// Every length a note can have, shortest first.
constexpr std::array<Length, 15> kLengths = {{
    {1, 32, 0},
    {2, 16, 0},
    {3, 16, 1},
    {4, 8, 0},
    {6, 8, 1},
    {7, 8, 2},
    {8, 4, 0},
    {12, 4, 1},
    {14, 4, 2},
    {16, 2, 0},
    {24, 2, 1},
    {28, 2, 2},
    {32, 1, 0},
    {48, 1, 1},
    {56, 1, 2},
}};

}  // namespace

int NearestLength(std::int64_t want, std::int64_t room, int* length, int* dots) {
  const Length* best = &kLengths[0];
  for (const Length& candidate : kLengths) {
    if (candidate.thirty_seconds > room) break;
    const std::int64_t distance = std::llabs(candidate.thirty_seconds - want);
    const std::int64_t best_distance = std::llabs(best->thirty_seconds - want);
    if (distance < best_distance || (distance == best_distance && candidate.dots < best->dots)) {
      best = &candidate;
    }
  }
  *length = best->length;
  *dots = best->dots;
  return best->thirty_seconds;
}

}  // namespace internal

namespace {

using internal::NearestLength;

constexpr char kLetters[] = "ccddeffggaab";
constexpr bool kSharps[] = {false, true,  false, true,  false, false,
                            true,  false, true,  false, true,  false};

// Rests for `count` 32nds, the longest first, none dotted: a rest has no
// onset to keep, and plain rests are what every notation writes.
void AddRests(std::int64_t count, std::vector<Note>* notes) {
  while (count > 0) {
    int length = 1;
    while (32 / length > count) length *= 2;
    Note rest;
    rest.rest = true;
    rest.length = length;
    notes->push_back(rest);
    count -= 32 / length;
  }
}

// The notes of `part` in the file, with the notes that stay in one line by
// `voice`, and how many were hidden or cut.
std::vector<MidiNote> OneLine(const std::vector<MidiNote>& notes, int channel, MidiVoice voice,
                              int* overlapped, int* shortened) {
  std::vector<MidiNote> line;
  std::size_t k = 0;
  while (k < notes.size()) {
    // The notes of the channel that start together: one of them is kept.
    const std::int64_t start = notes[k].start;
    const MidiNote* pick = nullptr;
    int together = 0;
    for (; k < notes.size() && notes[k].start == start; ++k) {
      const MidiNote& note = notes[k];
      if (note.channel != channel) continue;
      ++together;
      if (pick == nullptr || voice == MidiVoice::kLatest ||
          (voice == MidiVoice::kHighest && note.key > pick->key) ||
          (voice == MidiVoice::kLowest && note.key < pick->key)) {
        pick = &note;
      }
    }
    if (pick == nullptr) continue;
    *overlapped += together - 1;
    if (!line.empty() && line.back().end > start) {
      MidiNote& sounding = line.back();
      const bool wins = voice == MidiVoice::kLatest ||
                        (voice == MidiVoice::kHighest && pick->key > sounding.key) ||
                        (voice == MidiVoice::kLowest && pick->key < sounding.key);
      if (!wins) {
        ++*overlapped;
        continue;
      }
      sounding.end = start;
      ++*shortened;
    }
    line.push_back(*pick);
  }
  return line;
}

// True when `written` 32nds from the start lie more than a 64th from `tick`.
bool MovedFar(std::int64_t written, std::int64_t tick, int division) {
  return std::llabs(written * division - 8 * tick) * 2 > division;
}

// The nearest 32nd to `tick`, halves up.
std::int64_t Nearest32nd(std::int64_t tick, int division) {
  return (16 * tick + division) / (2 * std::int64_t{division});
}

// The silence from `at` to `end` (32nds) as rests, none longer than
// kMidiLongestRest, counted in `long_rests` when cut. Returns what it took.
std::int64_t AddSilence(std::int64_t at, std::int64_t end, std::vector<Note>* notes,
                        int* long_rests) {
  std::int64_t gap = std::max<std::int64_t>(end - at, 0);
  if (gap > kMidiLongestRest) {
    gap = kMidiLongestRest;
    ++*long_rests;
  }
  AddRests(gap, notes);
  return gap;
}

// The line of `notes` quantised: each start and end on the nearest 32nd,
// each length one that a note holds, the silences before, between and
// after them (to `end`, the end of their track) as rests, none longer than
// kMidiLongestRest.
std::vector<Note> Quantised(const std::vector<MidiNote>& line, std::int64_t end, int division,
                            int* moved, int* long_rests) {
  std::vector<Note> notes;
  if (line.empty()) return notes;
  std::int64_t origin = 0;  // the 32nd of the file that the melody has at 0
  std::int64_t at = 0;      // 32nds written
  for (std::size_t k = 0; k < line.size(); ++k) {
    const MidiNote& note = line[k];
    const std::int64_t wanted_start = std::max(Nearest32nd(note.start, division) - origin, at);
    const std::int64_t start = at + AddSilence(at, wanted_start, &notes, long_rests);
    // What follows a silence cut short comes that much earlier.
    origin += wanted_start - start;
    const std::int64_t want =
        std::max<std::int64_t>(Nearest32nd(note.end, division) - origin - start, 1);
    std::int64_t room = std::numeric_limits<std::int64_t>::max();
    if (k + 1 < line.size()) {
      room = std::max<std::int64_t>(Nearest32nd(line[k + 1].start, division) - origin - start, 1);
    }
    int length = 0;
    int dots = 0;
    const int taken = NearestLength(want, room, &length, &dots);
    notes.push_back(NoteOfKey(note.key, length, dots));
    if (MovedFar(start + origin, note.start, division) ||
        MovedFar(start + origin + taken, note.end, division)) {
      ++*moved;
    }
    at = start + taken;
  }
  AddSilence(at, Nearest32nd(end, division) - origin, &notes, long_rests);
  return notes;
}

}  // namespace

Note NoteOfKey(int key, int length, int dots) {
  Note note;
  note.length = length;
  note.dots = dots;
  note.letter = kLetters[key % 12];
  note.sharp = kSharps[key % 12];
  note.octave = key / 12 - 4;
  return note;
}

MidiRead ReadMidiMelody(std::string_view bytes, const MidiChoice& choice) {
  MidiRead read;
  MidiReadResult file = ReadMidi(bytes);
  if (!file.ok()) {
    read.error = std::move(file.error);
    return read;
  }
  read.tracks = file.file.tracks.size();
  read.melody = MidiToTune(file.file, choice);
  return read;
}

TuneRead ReadMidiTune(std::string_view bytes) {
  MidiRead read = ReadMidiMelody(bytes, MidiChoice{});
  TuneRead tune;
  if (!read.error.ok()) {
    tune.error = std::move(read.error);
  } else if (!read.melody.ok()) {
    tune.error.kind = TextError::Kind::kMidiNoMelody;
  } else {
    tune.tune = std::move(read.melody.tune);
  }
  return tune;
}

std::vector<MidiPart> MidiParts(const MidiFile& file) {
  std::vector<MidiPart> parts;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    std::array<MidiPart, 16> channels{};
    // For each channel: where the notes before the last one end at the
    // latest, and the last one, not yet known to sound alone.
    std::array<std::int64_t, 16> ended{};
    std::array<const MidiNote*, 16> last{};
    auto settle = [&](std::size_t c, std::int64_t next_start) {
      const MidiNote* note = last[c];
      if (note != nullptr && ended[c] <= note->start && next_start >= note->end)
        ++channels[c].alone;
    };
    for (const MidiNote& note : file.tracks[t].notes) {
      const std::size_t c = static_cast<std::size_t>(note.channel - 1);
      MidiPart& part = channels[c];
      if (part.notes == 0) {
        part.lowest = note.key;
        part.highest = note.key;
      }
      ++part.notes;
      part.lowest = std::min(part.lowest, note.key);
      part.highest = std::max(part.highest, note.key);
      part.keys += note.key;
      // The notes are in the order of their starts.
      settle(c, note.start);
      if (last[c] != nullptr) ended[c] = std::max(ended[c], last[c]->end);
      last[c] = &note;
    }
    for (std::size_t c = 0; c < 16; ++c) settle(c, std::numeric_limits<std::int64_t>::max());
    for (int c = 0; c < 16; ++c) {
      MidiPart& part = channels[static_cast<std::size_t>(c)];
      if (part.notes == 0) continue;
      part.track = static_cast<int>(t) + 1;
      part.channel = c + 1;
      parts.push_back(part);
    }
  }
  return parts;
}

bool IsMelodyName(std::string_view name) {
  static constexpr std::string_view kWords[] = {"melod", "lead", "vocal", "voice", "solo", "tune"};
  for (std::string_view word : kWords) {
    for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
      std::size_t k = 0;
      while (k < word.size() && std::tolower(static_cast<unsigned char>(name[at + k])) == word[k])
        ++k;
      if (k == word.size()) return true;
    }
  }
  return false;
}

const MidiPart* MelodyPart(const MidiFile& file, const std::vector<MidiPart>& parts,
                           const MidiChoice& choice) {
  if (choice.track != 0) {
    const MidiPart* chosen = nullptr;
    for (const MidiPart& part : parts) {
      if (part.track != choice.track) continue;
      if (choice.channel != 0 && part.channel != choice.channel) continue;
      if (choice.channel == 0 && part.channel == kMidiPercussionChannel) {
        // Percussion only when the track has nothing else.
        if (chosen == nullptr) chosen = &part;
        continue;
      }
      return &part;
    }
    return chosen;
  }
  std::vector<const MidiPart*> pool;
  for (const MidiPart& part : parts) {
    if (choice.channel != 0 ? part.channel == choice.channel
                            : part.channel != kMidiPercussionChannel)
      pool.push_back(&part);
  }
  // Keeps those of `pool` for which `keep` holds, when there are any.
  auto narrow = [&pool](auto keep) {
    std::vector<const MidiPart*> kept;
    for (const MidiPart* part : pool) {
      if (keep(*part)) kept.push_back(part);
    }
    if (!kept.empty()) pool = std::move(kept);
  };
  narrow([&file](const MidiPart& part) {
    return IsMelodyName(file.tracks[static_cast<std::size_t>(part.track - 1)].name);
  });
  int most = 0;
  for (const MidiPart* part : pool) most = std::max(most, part->notes);
  narrow([most](const MidiPart& part) { return 4 * part.notes >= most; });
  narrow([](const MidiPart& part) { return 2 * part.alone > part.notes; });
  const MidiPart* chosen = nullptr;
  for (const MidiPart* part : pool) {
    // The higher mean: keys / notes.
    if (chosen == nullptr || part->keys * chosen->notes > chosen->keys * part->notes) chosen = part;
  }
  return chosen;
}

MidiMelody MidiToTune(const MidiFile& file, const MidiChoice& choice) {
  using Status = MidiMelody::Status;
  MidiMelody melody;
  melody.tune.tempo = kMidiDefaultTempo;
  melody.tempos_without_tempo = file.tempos_without_tempo;
  if (!file.tempos.empty()) {
    const std::uint32_t first = file.tempos.front().microseconds;
    melody.tune.tempo = static_cast<int>((60'000'000u + first / 2) / first);
    std::uint32_t now = first;
    for (const MidiTempo& tempo : file.tempos) {
      if (tempo.microseconds != now) ++melody.tempo_changes;
      now = tempo.microseconds;
    }
  }
  if (choice.track > static_cast<int>(file.tracks.size())) {
    melody.status = Status::kNoTrack;
    return melody;
  }

  const std::vector<MidiPart> parts = MidiParts(file);
  const MidiPart* chosen = MelodyPart(file, parts, choice);
  const bool percussion_only =
      !parts.empty() && std::all_of(parts.begin(), parts.end(), [](const MidiPart& part) {
        return part.channel == kMidiPercussionChannel;
      });
  if (parts.empty()) {
    // The silence of the longest track, as a melody of rests.
    melody.status = Status::kNoNotes;
    std::int64_t end = 0;
    for (const MidiTrack& track : file.tracks) end = std::max(end, track.end);
    if (!file.tracks.empty()) melody.tune.name = file.tracks.front().name;
    AddSilence(0, Nearest32nd(end, file.division), &melody.tune.notes, &melody.long_rests);
    return melody;
  }
  if (chosen == nullptr) {
    melody.status = choice.track == 0 && choice.channel == 0 && percussion_only
                        ? Status::kOnlyPercussion
                        : Status::kNoNotesThere;
    return melody;
  }
  melody.track = chosen->track;
  melody.channel = chosen->channel;
  for (const MidiPart& part : parts) {
    if (&part != chosen) melody.left_out.push_back({part.track, part.channel, part.notes});
  }
  const MidiTrack& track = file.tracks[static_cast<std::size_t>(chosen->track - 1)];
  melody.tune.name = file.tracks.front().name.empty() ? track.name : file.tracks.front().name;
  const std::vector<MidiNote> line =
      OneLine(track.notes, chosen->channel, choice.voice, &melody.overlapped, &melody.shortened);
  melody.tune.notes = Quantised(line, track.end, file.division, &melody.moved, &melody.long_rests);
  return melody;
}

}  // namespace quavix

#include "cli/midi_input.h"

#include <cstdio>
#include <vector>

#include "cli/message.h"
#include "cli/outcomes.h"
#include "notation/midi_reader.h"
#include "notation/midi_voice.h"

namespace quavix {

namespace {

using Kind = TextError::Kind;

// Reports why the file could not be read, and where.
bool ReportFileError(const char* input, const TextError& error) {
  const char* format = nullptr;
  switch (error.kind) {
    case Kind::kMidiNotMidi:
      format = _("%s, byte %zu: not a Standard MIDI File (it does not start with \"MThd\")");
      break;
    case Kind::kMidiTooLarge:
      Message(0, _("%s: a MIDI file of more than the %zu bytes that are read"), input,
              kMidiMaxBytes);
      return true;
    case Kind::kMidiHeader:
      format = _("%s, byte %zu: the MIDI file's header is not valid");
      break;
    case Kind::kMidiFormat:
      Message(0,
              _("%s, byte %zu: MIDI format %s is not read, only formats 0 and 1 (format 2 holds "
                "separate songs)"),
              input, error.offset, error.token.c_str());
      return true;
    case Kind::kMidiDivision:
      Message(0,
              _("%s, byte %zu: time in SMPTE frames (%s a second) is not read, only ticks a "
                "quarter note"),
              input, error.offset, error.token.c_str());
      return true;
    case Kind::kMidiQuantity:
      format = _("%s, byte %zu: a MIDI number of more than 4 bytes");
      break;
    case Kind::kMidiStatus:
      format = _("%s, byte %zu: a byte that starts no MIDI event");
      break;
    case Kind::kMidiRunningStatus:
      format = _("%s, byte %zu: MIDI data without a status byte before it");
      break;
    case Kind::kMidiDataByte:
      format = _("%s, byte %zu: a MIDI status byte where a data byte belongs");
      break;
    case Kind::kMidiTruncated:
      format = _("%s, byte %zu: the MIDI file is cut short");
      break;
    default:
      return false;
  }
  Message(0, format, input, error.offset);
  return true;
}

// The name of a MIDI note number as MIDI users name it, C4 being middle C
// (60): "C4", "F#2", "G9", "C-1".
std::string KeyName(int key) {
  static constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
  return kNames[key % 12] + std::to_string(key / 12 - 1);
}

// "80 of track 3 (channel 10), 40 of track 4 (channel 2)".
std::string LeftOut(const MidiMelody& melody) {
  std::string text;
  for (const MidiLeftOut& part : melody.left_out) {
    if (!text.empty()) text += _(", ");
    text += Format(TranslatePlural("%d of track %d (channel %d)", "%d of track %d (channel %d)",
                                   static_cast<unsigned long>(part.notes)),
                   part.notes, part.track, part.channel);
  }
  return text;
}

const char* VoiceName(MidiVoice voice) {
  switch (voice) {
    case MidiVoice::kLowest:
      return "lowest";
    case MidiVoice::kLatest:
      return "latest";
    case MidiVoice::kHighest:
    default:
      return "highest";
  }
}

}  // namespace

bool ReportMidiError(const char* input, const TextError& error) {
  return ReportFileError(input, error);
}

void ReportMidiNoMelody(const char* input, const MidiNoMelody& none) {
  using Status = MidiMelody::Status;
  const MidiChoice& choice = none.choice;
  switch (none.status) {
    case Status::kNoTrack:
      Message(0,
              TranslatePlural("%s: no track %d, the file has %zu (--list-tracks shows them)",
                              "%s: no track %d, the file has %zu (--list-tracks shows them)",
                              none.tracks),
              input, choice.track, none.tracks);
      break;
    case Status::kOnlyPercussion:
      Message(0,
              _("%s: the only notes are percussion, on channel 10; --channel=10 takes them as a "
                "melody"),
              input);
      break;
    default:
      if (choice.track != 0 && choice.channel != 0) {
        Message(0, _("%s: no notes on channel %d of track %d (--list-tracks shows where they are)"),
                input, choice.channel, choice.track);
      } else if (choice.track != 0) {
        Message(0, _("%s: no notes in track %d (--list-tracks shows where they are)"), input,
                choice.track);
      } else {
        Message(0, _("%s: no notes on channel %d (--list-tracks shows where they are)"), input,
                choice.channel);
      }
      break;
  }
}

void ReportMidiTaken(const char* input, const MidiTaken& taken) {
  const MidiMelody& melody = taken.melody;
  if (!melody.left_out.empty()) {
    int notes = 0;
    for (const MidiLeftOut& part : melody.left_out) notes += part.notes;
    Warning(TranslatePlural("%s: the melody of track %d, channel %d; %d note of the other tracks "
                            "and channels left out: %s",
                            "%s: the melody of track %d, channel %d; %d notes of the other tracks "
                            "and channels left out: %s",
                            static_cast<unsigned long>(notes)),
            input, melody.track, melody.channel, notes, LeftOut(melody).c_str());
  }
  if (melody.overlapped > 0) {
    Warning(TranslatePlural("%s: %d note that sounded with others left out, to keep one line "
                            "(--voice=%s)",
                            "%s: %d notes that sounded with others left out, to keep one line "
                            "(--voice=%s)",
                            static_cast<unsigned long>(melody.overlapped)),
            input, melody.overlapped, VoiceName(taken.voice));
  }
  if (melody.shortened > 0) {
    Warning(TranslatePlural("%s: %d note cut short where the next one starts (--voice=%s)",
                            "%s: %d notes cut short where the next one starts (--voice=%s)",
                            static_cast<unsigned long>(melody.shortened)),
            input, melody.shortened, VoiceName(taken.voice));
  }
  if (melody.moved > 0) {
    Warning(TranslatePlural("%s: %d note moved by more than a 64th to a length from a whole to a "
                            "32nd",
                            "%s: %d notes moved by more than a 64th to lengths from a whole to a "
                            "32nd",
                            static_cast<unsigned long>(melody.moved)),
            input, melody.moved);
  }
  if (melody.long_rests > 0) {
    Warning(TranslatePlural("%s: %d silence longer than four whole notes cut to four",
                            "%s: %d silences longer than four whole notes cut to four",
                            static_cast<unsigned long>(melody.long_rests)),
            input, melody.long_rests);
  }
  if (melody.tempos_without_tempo > 0) {
    Warning(TranslatePlural("%s: %d tempo event without a tempo (0 microseconds a quarter, or "
                            "fewer than 3 bytes) left out, the file's tempo read as %d",
                            "%s: %d tempo events without a tempo (0 microseconds a quarter, or "
                            "fewer than 3 bytes) left out, the file's tempo read as %d",
                            static_cast<unsigned long>(melody.tempos_without_tempo)),
            input, melody.tempos_without_tempo, melody.tune.tempo);
  }
  if (melody.tempo_changes > 0) {
    Warning(TranslatePlural("%s: %d change of tempo not followed, the melody keeps its first "
                            "tempo (%d)",
                            "%s: %d changes of tempo not followed, the melody keeps its first "
                            "tempo (%d)",
                            static_cast<unsigned long>(melody.tempo_changes)),
            input, melody.tempo_changes, melody.tune.tempo);
  }
}

bool MidiTrackList(const char* input, std::string_view bytes, std::string_view prefix,
                   std::string* lines, const MidiChoice& choice) {
  const MidiReadResult r = ReadMidi(bytes);
  if (!r.ok()) {
    ReportFileError(input, r.error);
    return false;
  }
  const std::vector<MidiPart> parts = MidiParts(r.file);
  if (parts.empty()) {
    Message(0, _("%s: no notes in any track"), input);
    return false;
  }
  const MidiPart* taken = MelodyPart(r.file, parts, choice);
  for (const MidiPart& part : parts) {
    const std::string& name = r.file.tracks[static_cast<std::size_t>(part.track - 1)].name;
    const char* percussion = part.channel == kMidiPercussionChannel ? _(" (percussion)") : "";
    const unsigned long count = static_cast<unsigned long>(part.notes);
    const std::string lowest = KeyName(part.lowest);
    const std::string highest = KeyName(part.highest);
    *lines += prefix;
    if (name.empty()) {
      *lines +=
          Format(TranslatePlural("track %d, channel %d%s: %d note, %s (%d) to %s (%d)",
                                 "track %d, channel %d%s: %d notes, %s (%d) to %s (%d)", count),
                 part.track, part.channel, percussion, part.notes, lowest.c_str(), part.lowest,
                 highest.c_str(), part.highest);
    } else {
      *lines += Format(
          TranslatePlural("track %d, channel %d%s: \"%s\", %d note, %s (%d) to %s (%d)",
                          "track %d, channel %d%s: \"%s\", %d notes, %s (%d) to %s (%d)", count),
          part.track, part.channel, percussion, ShownToken(name).c_str(), part.notes,
          lowest.c_str(), part.lowest, highest.c_str(), part.highest);
    }
    if (&part == taken) *lines += _(", the melody taken");
    *lines += '\n';
  }
  return true;
}

}  // namespace quavix

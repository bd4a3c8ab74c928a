#include "notation/notations.h"

#include "converter/melody.h"
#include "notation/keypad.h"
#include "notation/midi_reader.h"
#include "notation/midi_voice.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

std::string WriteKeypad(const Tune& tune) {
  return KeypadText(tune.notes);
}

std::string WriteSendo(const Tune& tune) {
  return SendoText(tune.notes);
}

std::string WriteRtttl(const Tune& tune) {
  return RtttlLine(tune.name, tune.notes, tune.tempo);
}

const NotationRow kNotations[] = {
    {.name = "alcatel",
     .title = "Alcatel keypad",
     .summary = "the keypad of Alcatel 302/304 phones",
     .extensions = ".txt",
     .profile = "alcatel-302",
     .read = ReadKeypad,
     .write = WriteKeypad,
     .max_output = kMelodyMaxChars},
    {.name = "sendo",
     .title = "Sendo (melody editor)",
     .summary = "the Sendo editor's text",
     .extensions = ".txt",
     .profile = "sendo",
     .read = ReadSendo,
     .write = WriteSendo,
     .max_input = kImportMaxChars},
    {.name = "rtttl",
     .title = "RTTTL",
     .summary = "RTTTL, the ringtone text of Nokia phones and of ringtone players",
     .extensions = ".rtttl .txt",
     .profile = "generic-rtttl",
     .read = ReadRtttl,
     .write = WriteRtttl,
     .max_input = kImportMaxChars,
     .has_tempo = true,
     .needs_notes = true},
    // Only read: the sound files, MIDI among them, are written apart.
    {.name = "midi",
     .title = "MIDI",
     .summary = "a Standard MIDI File, one line of notes taken out of its tracks",
     .extensions = ".mid .midi",
     .profile = "",
     .read = ReadMidiTune,
     .max_input = kMidiMaxBytes,
     .has_tempo = true,
     .binary = true},
};

}  // namespace

std::span<const NotationRow> Notations() {
  return kNotations;
}

const NotationRow* FindNotation(std::string_view name) {
  for (const NotationRow& row : kNotations) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const NotationRow& DefaultInputNotation() {
  return kNotations[0];
}

const NotationRow& DefaultOutputNotation() {
  return kNotations[1];
}

}  // namespace quavix

/*
 * Holds the table that ties each melody notation to its reader, writer and limits, and the lookups
 * that choose a row from it. Small adapters above the table bring readers and writers of differing
 * shapes to the two signatures a row takes; the reading ones among them turn a notation's own
 * counts into remarks. The lookups scan the table in order and hand out references or pointers to
 * its rows, which last as long as the program. The first two rows double as the default input and
 * output, so their order matters.
 */
#include "notation/notations.h"

#include "converter/melody.h"
#include "notation/imelody.h"
#include "notation/arduino.h"
#include "notation/flipper.h"
#include "notation/gcode.h"
#include "notation/keypad.h"
#include "notation/midi_reader.h"
#include "notation/midi_voice.h"
#include "notation/nokia.h"
#include "notation/nokia_keys.h"
#include "notation/ott.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

// Whether `a` and `b` are the same letters, upper and lower case alike.
bool SameLetters(std::string_view a, std::string_view b) {
  // Sizes are compared first, so b[i] below stays in range and "nokia" does not match the start of
  // "nokia-keys".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// This adapter and the three after it pass on the notes alone, so a name or a tempo in the tune is
// dropped; their rows therefore set neither written_name nor has_tempo.
std::string WriteKeypad(const Tune& tune) {
  return KeypadText(tune.notes);
}

std::string WriteSendo(const Tune& tune) {
  return SendoText(tune.notes);
}

std::string WriteNokia(const Tune& tune) {
  return NokiaText(tune.notes);
}

std::string WriteNokiaKeys(const Tune& tune) {
  return NokiaKeys(tune.notes);
}

// Adds nothing for a count of zero, so the readers below can pass their counters without a test of
// their own.
void Remark(TuneRead* read, ReadRemark::Kind kind, int count, std::size_t line = 0,
            std::size_t column = 0, std::size_t offset = kNoOffset) {
  if (count > 0) read->remarks.push_back({kind, count, line, column, offset});
}

// A remark of what is first written at `offset` of `text` (kNoOffset for
// nowhere), with its line and column.
void RemarkAt(TuneRead* read, ReadRemark::Kind kind, int count, std::string_view text,
              std::size_t offset) {
  if (offset == kNoOffset) return Remark(read, kind, count);
  const TextError place = TextErrorAt(text, offset, 0, TextError::Kind::kNone);
  Remark(read, kind, count, place.line, place.column, offset);
}

// Reads the text, moves the tune and the error out, then turns the counters left in imelody into
// remarks, in the order of the calls. A failed read returns before them, with its error alone.
TuneRead ReadImelodyTune(std::string_view text) {
  ImelodyRead imelody = ReadImelody(text);
  TuneRead read{std::move(imelody.tune), std::move(imelody.error), {}, {}};
  if (!read.ok()) return read;
  RemarkAt(&read, ReadRemark::Kind::kEffectsSkipped, imelody.effects_skipped, text,
           imelody.first_effect_offset);
  RemarkAt(&read, ReadRemark::Kind::kVolumesSkipped, imelody.volumes_skipped, text,
           imelody.first_volume_offset);
  RemarkAt(&read, ReadRemark::Kind::kEndlessRepeats, imelody.endless_repeats, text,
           imelody.first_endless_offset);
  RemarkAt(&read, ReadRemark::Kind::kRepeats, imelody.repeats, text, imelody.first_repeat_offset);
  RemarkAt(&read, ReadRemark::Kind::kBeatIgnored, imelody.beat_ignored ? 1 : 0, text,
           imelody.beat_offset);
  // This place comes with its line and column already worked out, so it goes straight to Remark
  // instead of RemarkAt.
  Remark(&read, ReadRemark::Kind::kReadDifferently, imelody.read_differently,
         imelody.first_different_line, imelody.first_different_column,
         imelody.first_different_offset);
  return read;
}

// Written after FitToImelody: empty only when even that does not fit.
std::string WriteImelodyTune(const Tune& tune) {
  const ImelodyWrite written = WriteImelody(FitToImelody(tune).tune);
  // A row's writer returns only a string, so the error is lost here and an empty result is the
  // sole sign of failure.
  return written.ok() ? written.text : std::string();
}

TuneRead ReadOttTune(std::string_view bytes) {
  OttRead ott = ReadOtt(bytes);
  TuneRead read{std::move(ott.tune), std::move(ott.error), {}, {}};
  if (!read.ok()) return read;
  // Bytes of a file: no line nor column.
  Remark(&read, ReadRemark::Kind::kLoopsIgnored, ott.loops_ignored, 0, 0, ott.first_loop_byte);
  Remark(&read, ReadRemark::Kind::kTempoChangesIgnored, ott.tempo_changes_ignored, 0, 0,
         ott.first_tempo_change_byte);
  return read;
}

// Written after FitToOtt: empty only when even that does not fit (more
// notes than 255 patterns hold).
std::string WriteOttTune(const Tune& tune) {
  const OttWrite written = WriteOtt(FitToOtt(tune).tune);
  return written.ok() ? written.bytes : std::string();
}

std::string WriteFlipper(const Tune& tune) {
  return FlipperText(tune);
}

// A row's plain writer takes no pin, so this one uses the default; the same ArduinoSketch also
// stands in write_for_pin, for callers that choose the pin.
std::string WriteArduino(const Tune& tune) {
  return ArduinoSketch(tune, kArduinoDefaultPin);
}

std::string WriteGcode(const Tune& tune) {
  return GcodeText(tune);
}

std::string WriteRtttl(const Tune& tune) {
  return RtttlLine(tune.name, tune.notes, tune.tempo);
}

// Order counts twice here: DefaultInputNotation and DefaultOutputNotation return rows 0 and 1, and
// the initializers must name the fields in the order NotationRow declares them. A field left out
// takes its default from there, so a row without .read is never picked by InputNotation from a
// file extension.
const NotationRow kNotations[] = {
    {.name = "alcatel",
     .title = "Alcatel keypad",
     .summary = "the keypad of Alcatel 302/304 phones",
     .extensions = ".txt",
     .profile = "alcatel-302",
     .read = ReadKeypad,
     .write = WriteKeypad,
     .max_output = kMelodyMaxChars,
     .fit = kPhonesTarget},
    {.name = "sendo",
     .title = "Sendo (melody editor)",
     .summary = "the Sendo editor's text",
     .extensions = ".txt",
     .profile = "sendo",
     .read = ReadSendo,
     .write = WriteSendo,
     .max_input = kImportMaxChars,
     .fit = kPhonesTarget},
    {.name = "rtttl",
     .title = "RTTTL",
     .summary = "RTTTL, the ringtone text of Nokia phones and of ringtone players",
     .extensions = ".rtttl .txt",
     .profile = "generic-rtttl",
     .read = ReadRtttl,
     .write = WriteRtttl,
     .max_input = kImportMaxChars,
     .written_name = RtttlNameOf,
     .has_tempo = true,
     .needs_notes = true,
     .fit = kRtttlFit},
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
    {.name = "imelody",
     .title = "iMelody (.imy)",
     .summary = "iMelody, the melody text of EMS messages and of Sony Ericsson, Motorola and "
                "Samsung phones",
     .extensions = ".imy",
     .profile = "ems-imelody",
     .read = ReadImelodyTune,
     .write = WriteImelodyTune,
     .max_input = kImportMaxChars,
     .written_name = ImelodyName,
     .has_tempo = true,
     .several_lines = true,
     .fit = kImelodyFit},
    {.name = "ott",
     .title = "Smart Messaging ringing tone",
     .summary = "the Smart Messaging ringing tone of Nokia phones, in bytes",
     .extensions = ".ott .rng",
     .profile = "nokia-3310",
     .read = ReadOttTune,
     .write = WriteOttTune,
     .max_input = kImportMaxChars,
     .written_name = OttTitle,
     .has_tempo = true,
     .needs_notes = true,
     .written_tempo = NearestOttTempo,
     .binary = true,
     .fit = kOttFit},
    {.name = "nokia",
     .title = "Nokia Composer (screen)",
     .summary = "the Nokia Composer's screen text",
     .extensions = ".txt",
     .profile = "nokia-composer",
     .read = ReadNokiaText,
     .write = WriteNokia,
     .max_input = kImportMaxChars,
     .fit = kComposerFit},
    {.name = "nokia-keys",
     .title = "Nokia Composer (keys)",
     .summary = "the keys pressed on the Nokia Composer",
     .extensions = "",
     .profile = "nokia-composer",
     .read = ReadNokiaKeys,
     .write = WriteNokiaKeys,
     .max_input = kImportMaxChars,
     .fit = kComposerFit},
    {.name = "flipper",
     .title = "Flipper Zero music (.fmf)",
     .summary = "the Music Player file of the Flipper Zero",
     .extensions = ".fmf",
     .profile = "flipper-zero",
     .read = ReadFlipper,
     .write = WriteFlipper,
     .max_input = kImportMaxChars,
     .has_tempo = true,
     .needs_notes = true,
     .several_lines = true,
     .fit = {.max_dots = 1}},
    // Only written: a sketch to build and upload.
    {.name = "arduino",
     .title = "Arduino sketch (.ino)",
     .summary = "an Arduino sketch that plays the melody on a buzzer with tone()",
     .extensions = ".ino",
     .profile = "arduino-uno",
     .write = WriteArduino,
     .has_tempo = true,
     .needs_notes = true,
     .write_for_pin = ArduinoSketch,
     .several_lines = true,
     .fit = {.max_dots = 1, .min_midi = kArduinoMinMidi, .max_midi = kArduinoMaxMidi}},
    // Only written: the beeper's tones for a 3D printer to play.
    {.name = "gcode",
     .title = "G-code for a 3D printer's beeper (M300)",
     .summary = "G-code that plays the melody on a 3D printer's beeper, Marlin's M300",
     .extensions = ".gcode .gco",
     .profile = "marlin",
     .write = WriteGcode,
     .has_tempo = true,
     .several_lines = true},
};

}  // namespace

std::string NameWrittenIn(const NotationRow& to, std::string_view wanted, std::string_view file) {
  // The same rule is applied to all three candidates (the wanted name, the file's name, "quavix"),
  // so what is returned is in the form that `to` writes.
  const auto rule = to.written_name != nullptr ? to.written_name : RtttlNameOf;
  std::string name = rule(wanted);
  if (name.empty()) {
    const std::size_t slash = file.find_last_of('/');
    // Directories go first, so that a dot in one of them is not taken for the extension:
    // "v1.2/ode" gives "ode", not "v1".
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    // Cuts at the last dot only, "ode.v2.mid" giving "ode.v2"; a name whose only dot comes first,
    // such as ".mid", is kept whole rather than cut to nothing.
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    name = rule(file);
  }
  return name.empty() ? rule("quavix") : name;
}

std::span<const NotationRow> Notations() {
  return kNotations;
}

const NotationRow* FindNotation(std::string_view name) {
  for (const NotationRow& row : kNotations) {
    if (SameLetters(row.name, name)) return &row;
  }
  return nullptr;
}

bool HasExtension(const NotationRow& row, std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t directory = path.find_last_of("/\\");
  // Turns away a path without a dot, one whose last dot is in a directory ("a.b/song": dot at 1,
  // slash at 3) and a file name that only starts with a dot ("x/.imy": dot at 2, slash at 1, and 2
  // <= 2). "x/a.imy", with its dot at 3, goes on.
  if (dot == std::string_view::npos || dot == 0 ||
      (directory != std::string_view::npos && dot <= directory + 1))
    return false;
  const std::string_view extension = path.substr(dot);
  // Walks the list one extension at a time; an empty list, as nokia-keys has, never enters the
  // loop and matches nothing.
  for (std::string_view rest = row.extensions; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (SameLetters(rest.substr(0, space), extension)) return true;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return false;
}

const NotationRow& InputNotation(const NotationRow* from, std::string_view path,
                                 const Profile* phone) {
  if (from != nullptr) return *from;
  const NotationRow* named = nullptr;
  // Counts the matches, as only a single one decides: ".imy" is in one readable row, while ".txt"
  // is in four and so names none.
  int naming = 0;
  for (const NotationRow& row : kNotations) {
    // Rows that are only written are passed over, so a ".gcode" path falls through to the phone or
    // the default.
    if (row.read != nullptr && HasExtension(row, path)) {
      named = &row;
      ++naming;
    }
  }
  if (naming == 1) return *named;
  if (phone != nullptr) {
    const NotationRow* own = FindNotation(phone->notation);
    // The phone's notation may be unknown to the table or only written; either way the default is
    // used.
    if (own != nullptr && own->read != nullptr) return *own;
  }
  return DefaultInputNotation();
}

const NotationRow& DefaultInputNotation() {
  return kNotations[0];
}

const NotationRow& DefaultOutputNotation() {
  return kNotations[1];
}

}  // namespace quavix

// What the page offers beside the window: the melody of the window's upper
// box, read and converted as "Générer" does, in every notation of the table
// that is written and as the WAV and MIDI files that quavix-convert writes
// for it; and a melody of any notation read brought to the keypad notation
// that the upper box takes. A WAV file is
// handed over a piece at a time, so that the module's memory does not depend
// on the melody's length or tempo.
#include <emscripten.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "converter/melody.h"
#include "melody/said.h"
#include "melody/session.h"
#include "notation/guess.h"
#include "notation/imelody.h"
#include "notation/midi_reader.h"
#include "notation/notations.h"
#include "notation/profile.h"
#include "notation/rtttl.h"
#include "sound/midi.h"
#include "sound/wav.h"
#include "ui/resource.h"
#include "web/phone.h"

// The window's lower box (ui/quavix.cc).
extern HWND hOutputBox;

namespace {

// The formats of PageMelodyFile: kNotation the notation of the table that
// PageChooseNotation chose.
enum Format { kRtttl = 0, kWav = 1, kMidi = 2, kImelody = 3, kOtt = 4, kNotation = 5 };
const quavix::NotationRow* chosenNotation = nullptr;

// The last file made, or the last piece of it, for the page to copy out.
struct PageFile {
  const char* data;
  std::size_t size;
};
std::string bytes;
PageFile file;
std::string melodyName;
// The melody of the WAV file being handed over, and its writer.
std::vector<quavix::Note> wavNotes;
std::unique_ptr<quavix::WavWriter> wav;

std::string json;
PageFile jsonFile;

// The melody imported last, which the files are made from as
// quavix-convert --from makes them: its bytes, its notation, its length as
// SessionOptions counts it. No notation once the reader's keys are the
// melody (PageForgetImport).
std::string importInput;
const quavix::NotationRow* importFrom = nullptr;
std::uint64_t importLength = 0;

// `text` as a JSON string, quotes included; bytes that are not UTF-8 are
// the page's TextDecoder's to replace.
std::string Quoted(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

// `"key":value,` for a whole number.
std::string Field(const char* key, long long value) {
  return std::string("\"") + key + "\":" + std::to_string(value) + ",";
}

// `id`, a name of melody/said.h ("rtttl-note"), as the page's script names
// it ("rtttlNote"); "other" for none.
std::string CamelCase(std::string_view id) {
  if (id.empty()) return "other";
  std::string name;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (id[i] == '-' && i + 1 < id.size()) {
      name += static_cast<char>(id[++i] - 'a' + 'A');
    } else {
      name += id[i];
    }
  }
  return name;
}

// The name of an error's kind for the page's script.
std::string KindName(quavix::TextError::Kind kind) {
  return CamelCase(quavix::ReadErrorId(kind));
}

// The name of a remark's kind for the page's script.
std::string RemarkName(quavix::ReadRemark::Kind kind) {
  return CamelCase(quavix::RemarkId(kind));
}

// One outcome of a session as a JSON object, its "kind" first.
std::string OutcomeJson(const quavix::Outcome& outcome) {
  std::string object = "{";
  std::visit(quavix::Overloaded{
                 [&](const quavix::ReadFailed& failed_) {
                   const quavix::ReadFailed* failed = &failed_;
                   object += "\"kind\":\"readFailed\",\"error\":\"" +
                             std::string(KindName(failed->error.kind)) + "\"," +
                             Field("line", static_cast<long long>(failed->error.line)) +
                             Field("offset", static_cast<long long>(failed->error.offset)) +
                             Field("column", static_cast<long long>(failed->error.column)) +
                             // The most bytes that a MIDI file may have.
                             Field("max", static_cast<long long>(quavix::kMidiMaxBytes)) +
                             "\"token\":" + Quoted(failed->error.token);
                   // What the RTTTL settings take, which the message says.
                   if (failed->error.kind == quavix::TextError::Kind::kRtttlSetting) {
                     std::string lengths;
                     for (int length = 1; length <= quavix::kShortestLength; length *= 2) {
                       lengths += (lengths.empty() ? "" : ",") + std::to_string(length);
                     }
                     object += ",\"lengths\":[" + lengths + "]," +
                               Field("lowestOctave", quavix::kRtttlMinOctave) +
                               Field("highestOctave", quavix::kRtttlMaxOctave);
                   }
                 },
                 [&](const quavix::InputTooLong& input_) {
                   const quavix::InputTooLong* input = &input_;
                   object += "\"kind\":\"inputTooLong\"," +
                             Field("length", static_cast<long long>(input->length)) +
                             Field("max", static_cast<long long>(input->max)) +
                             "\"bytes\":" + (input->bytes ? "true" : "false");
                 },
                 [&](const quavix::MidiTaken& taken_) {
                   const quavix::MidiTaken* taken = &taken_;
                   const quavix::MidiMelody& midi = taken->melody;
                   int left_out = 0;
                   std::string parts = "[";
                   for (const quavix::MidiLeftOut& part : midi.left_out) {
                     left_out += part.notes;
                     if (parts.size() > 1) parts += ',';
                     parts += "[" + std::to_string(part.notes) + "," + std::to_string(part.track) +
                              "," + std::to_string(part.channel) + "]";
                   }
                   object += "\"kind\":\"midiTaken\"," + Field("track", midi.track) +
                             Field("channel", midi.channel) + Field("leftOut", left_out) +
                             "\"parts\":" + parts + "]," + Field("overlapped", midi.overlapped) +
                             Field("moved", midi.moved);
                 },
                 [&](const quavix::MidiNoMelody&) { object += "\"kind\":\"midiNoMelody\""; },
                 [&](const quavix::FitChanged& fit_) {
                   const quavix::FitChanged* fit = &fit_;
                   const quavix::FitCounts& counts = fit->counts;
                   object += "\"kind\":\"fitChanged\"," + Field("changed", counts.changed) +
                             Field("wholes", counts.shorter) + Field("shorts", counts.longer) +
                             Field("dotted", counts.dotted) + Field("raised", counts.raised) +
                             Field("lowered", counts.lowered) + Field("triplets", counts.triplets) +
                             Field("sharps", counts.sharps) + Field("split", counts.split) +
                             Field("raisedMost", counts.raised_most) +
                             Field("loweredMost", counts.lowered_most);
                 },
                 [&](const quavix::TempoBrought& tempo_) {
                   const quavix::TempoBrought* tempo = &tempo_;
                   object += "\"kind\":\"tempoBrought\"," + Field("own", tempo->own) +
                             Field("used", tempo->used) + Field("min", quavix::kMinTempo) +
                             Field("max", quavix::kMaxTempo);
                 },
                 [&](const quavix::OutputTooLong& output_) {
                   const quavix::OutputTooLong* output = &output_;
                   object += "\"kind\":\"outputTooLong\"," +
                             Field("chars", static_cast<long long>(output->chars)) +
                             Field("max", static_cast<long long>(output->max));
                 },
                 [&](const quavix::Remarked& remarked_) {
                   const quavix::Remarked* remarked = &remarked_;
                   object += "\"kind\":\"remarked\",\"remark\":\"" +
                             std::string(RemarkName(remarked->remark.kind)) + "\"," +
                             Field("count", remarked->remark.count) +
                             Field("line", static_cast<long long>(remarked->remark.line)) +
                             Field("column", static_cast<long long>(remarked->remark.column));
                   // The tempos iMelody takes, and the one used instead.
                   if (remarked->remark.kind == quavix::ReadRemark::Kind::kBeatIgnored) {
                     object += Field("min", quavix::kImelodyMinTempo) +
                               Field("max", quavix::kImelodyMaxTempo) +
                               Field("used", quavix::kImelodyDefaultTempo);
                   }
                 },
                 [&](const quavix::WriteFailed&) { object += "\"kind\":\"writeFailed\""; },
                 [&](const quavix::TempoWritten& written_) {
                   const quavix::TempoWritten* written = &written_;
                   object += "\"kind\":\"tempoWritten\"," + Field("own", written->own) +
                             Field("used", written->used);
                 },
                 [&](const quavix::NoNotes&) { object += "\"kind\":\"noNotes\""; },
                 [&](const quavix::OctavesShifted& shifted) {
                   object += "\"kind\":\"octavesShifted\"," +
                             Field("octaves", shifted.shift.octaves) +
                             Field("inside", shifted.shift.inside) +
                             Field("outside", shifted.shift.outside);
                 },
                 [&](const quavix::PhoneCut& cut) {
                   object += "\"kind\":\"phoneCut\",\"phone\":" + Quoted(cut.phone) + "," +
                             Field("dropped", cut.dropped) +
                             Field("size", static_cast<long long>(cut.size)) +
                             Field("max", static_cast<long long>(cut.max)) +
                             "\"text\":" + (cut.text ? "true" : "false") +
                             ",\"bytes\":" + (cut.bytes ? "true" : "false");
                 },
                 [&](const quavix::PhoneTempo& tempo) {
                   object += "\"kind\":\"phoneTempo\",\"phone\":" + Quoted(tempo.phone) + "," +
                             Field("own", tempo.own) + Field("used", tempo.used);
                 },
                 [&](const quavix::PhoneName& name) {
                   object += "\"kind\":\"phoneName\",\"phone\":" + Quoted(name.phone) + "," +
                             Field("length", static_cast<long long>(name.length)) +
                             Field("max", static_cast<long long>(name.max));
                 },
                 [&](const quavix::NameChanged& changed) {
                   object += "\"kind\":\"nameChanged\",\"given\":" + Quoted(changed.given) +
                             ",\"written\":" + Quoted(changed.written);
                 }},
             outcome);
  if (object.back() == ',') object.pop_back();
  return object + "}";
}

const PageFile* JsonFile(std::string text) {
  json = std::move(text);
  jsonFile = {json.data(), json.size()};
  return &jsonFile;
}

}  // namespace

namespace quavix {

bool ImportedMelody(std::string_view* input, const NotationRow** from) {
  if (importFrom == nullptr) return false;
  *input = importInput;
  *from = importFrom;
  return true;
}

}  // namespace quavix

extern "C" {

// The tempo field's default, least and greatest values (which = 0, 1, 2).
EMSCRIPTEN_KEEPALIVE int PageTempo(int which) {
  return which == 0 ? quavix::kDefaultTempo : which == 1 ? quavix::kMinTempo : quavix::kMaxTempo;
}

// The upper box of the window, null once the window is gone.
EMSCRIPTEN_KEEPALIVE HWND PageInputBox() {
  return GetDlgItem(FindWindowA(QUAVIX_CLASS_NAME, nullptr), ID_INPUT);
}

// The "Générer" button, which the page presses as the user would; null once
// the window is gone.
EMSCRIPTEN_KEEPALIVE HWND PageGenerateButton() {
  return GetDlgItem(FindWindowA(QUAVIX_CLASS_NAME, nullptr), ID_GENERATE);
}

// The lower box, which shows the Sendo text; null once the window is gone.
EMSCRIPTEN_KEEPALIVE HWND PageOutputBox() {
  return FindWindowA(QUAVIX_CLASS_NAME, nullptr) == nullptr ? nullptr : hOutputBox;
}

// The most characters of the upper box that "Générer" converts.
EMSCRIPTEN_KEEPALIVE int PageMelodyMaxChars() {
  return static_cast<int>(quavix::kMelodyMaxChars);
}

// The melody `name` reduced to what RTTTL allows ("quavix" when nothing is
// left), as the RTTTL line and the MIDI file name it. Valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* PageMelodyName(const char* name) {
  melodyName = quavix::RtttlName(name);
  return melodyName.c_str();
}

// The melody of the upper box in `format` at `bpm` quarters a minute, named
// `name` (UTF-8) as PageMelodyName reduces it: the whole file, or for a WAV
// file its 44-byte header, the rest coming from PageMelodyNextPiece. Null
// when the window is gone, the tempo is out of range or the melody has no
// note or rest. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const PageFile* PageMelodyFile(int format, int bpm, const char* name) {
  // A WAV file being handed over goes on while the other files are made.
  if (format == kWav) wav.reset();
  const HWND window = FindWindowA(QUAVIX_CLASS_NAME, nullptr);
  if (window == nullptr || !quavix::IsTempo(bpm)) return nullptr;
  char text[quavix::kMelodyMaxChars + 1] = "";
  GetDlgItemTextA(window, ID_INPUT, text, sizeof text);
  // The melody as read: the one imported, in its own notation, else the
  // keys of the upper box.
  const bool imported = importFrom != nullptr;
  const quavix::NotationRow& from = imported ? *importFrom : quavix::DefaultInputNotation();
  const std::string_view input = imported ? std::string_view(importInput) : text;
  quavix::SessionOptions options;
  options.tempo = bpm;
  options.name = name;
  options.length = imported ? importLength : 0;
  quavix::ShapeForPage(&options);
  // The notation written: for a sound file, what quavix-convert --wav or
  // --midi converts to beside it, the phone's own or the default.
  const quavix::NotationRow* phoneNotation =
      options.phone != nullptr ? quavix::FindNotation(options.phone->notation) : nullptr;
  const quavix::NotationRow& sound = phoneNotation != nullptr && phoneNotation->write != nullptr
                                         ? *phoneNotation
                                         : quavix::DefaultOutputNotation();
  const quavix::NotationRow* written = format == kRtttl      ? quavix::FindNotation("rtttl")
                                       : format == kImelody  ? quavix::FindNotation("imelody")
                                       : format == kOtt      ? quavix::FindNotation("ott")
                                       : format == kNotation ? chosenNotation
                                                             : &sound;
  if (written == nullptr || written->write == nullptr) return nullptr;
  const quavix::NotationRow& to = *written;
  options.sound = format == kWav || format == kMidi;
  quavix::SessionResult session = quavix::RunSession(input, from, to, options);
  // A melody without notes has no RTTTL line, which players would reject,
  // and no sound file, as with quavix-convert.
  if (!session.read || !session.written || session.tune.notes.empty()) return nullptr;
  switch (format) {
    case kRtttl:
    case kImelody:
    case kOtt:
    case kNotation:
      bytes = std::move(session.output);
      break;
    case kWav:
      wavNotes = std::move(session.sound);
      wav = std::make_unique<quavix::WavWriter>(wavNotes, session.sound_tempo);
      wav->Next(bytes);
      break;
    case kMidi:
      bytes = quavix::MidiBytes(session.sound, session.sound_tempo, session.tune.name);
      break;
    default:
      return nullptr;
  }
  file = {bytes.data(), bytes.size()};
  return &file;
}

// Chooses the notation of the table called `notation` as the format
// kNotation of PageMelodyFile (none for a name of no notation).
EMSCRIPTEN_KEEPALIVE void PageChooseNotation(const char* notation) {
  chosenNotation = quavix::FindNotation(notation);
}

// The next piece of the WAV file that PageMelodyFile started, at most
// WavWriter::kPieceBytes; null once the file is complete. Valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const PageFile* PageMelodyNextPiece() {
  if (wav == nullptr || !wav->Next(bytes)) {
    wav.reset();
    return nullptr;
  }
  file = {bytes.data(), bytes.size()};
  return &file;
}

// The most characters that PageImport reads, as quavix-convert --from.
EMSCRIPTEN_KEEPALIVE int PageImportMaxChars() {
  return static_cast<int>(quavix::kImportMaxChars);
}

// The notations that a melody can be imported from, as a JSON array of
// {"name", "title", "binary", "reads", "writes", "extensions"}: every
// notation but the keypad's own, in the order of the table; "binary" for
// those of a file's bytes (MIDI), which are not typed, "reads" and "writes"
// whether Quavix reads and writes it, and "extensions" the file name
// extensions that quavix-convert takes for it ([".rtttl", ...]).
EMSCRIPTEN_KEEPALIVE const PageFile* PageNotations() {
  std::string list = "[";
  for (const quavix::NotationRow& row : quavix::Notations()) {
    if (&row == &quavix::DefaultInputNotation()) continue;
    if (list.size() > 1) list += ',';
    std::string extensions = "[";
    for (std::string_view rest = row.extensions; !rest.empty();) {
      const std::size_t space = rest.find(' ');
      if (extensions.size() > 1) extensions += ',';
      extensions += Quoted(rest.substr(0, space));
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    list += "{\"name\":" + Quoted(row.name) + ",\"title\":" + Quoted(row.title) +
            ",\"binary\":" + (row.binary ? "true" : "false") +
            ",\"reads\":" + (row.read != nullptr ? "true" : "false") +
            ",\"writes\":" + (row.write != nullptr ? "true" : "false") +
            ",\"extensions\":" + extensions + "]}";
  }
  return JsonFile(list + "]");
}

// The notations, by name, that the `size` bytes of `text` plainly are
// written in, most likely first, as a JSON array; empty when they may well
// be keypad keys (notation/guess.h).
EMSCRIPTEN_KEEPALIVE const PageFile* PageGuessNotations(const char* text, std::size_t size) {
  std::string list = "[";
  for (const std::string_view name : quavix::PlainNotations(std::string_view(text, size), false)) {
    if (list.size() > 1) list += ',';
    list += Quoted(name);
  }
  return JsonFile(list + "]");
}

// The melody `text` (`size` bytes of UTF-8) in the notation called
// `notation`, brought to the keypad notation as quavix-convert --format=alcatel
// brings it, as one JSON object: "read" (false when the text could not be
// read), "keys" (the keypad text), "name" (the melody's own name, "" when
// none), "ownTempo" (its own tempo, 0 when none), "tempo" (the tempo it is
// played at) and "outcomes", what happened, each an object with its "kind"
// (melody/session.h). Null for a notation that is not read. Valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const PageFile* PageImport(const char* notation, const char* text,
                                                std::size_t size) {
  const quavix::NotationRow* from = quavix::FindNotation(notation);
  if (from == nullptr || from->read == nullptr) return nullptr;
  const std::string_view melody(text, size);
  quavix::SessionOptions options;
  // The tempo field takes the melody's own tempo, brought into range.
  options.sound = true;
  // Counted in characters, as quavix-convert counts a line: its line break
  // left out.
  std::string_view counted = melody;
  if (counted.ends_with('\n')) counted.remove_suffix(counted.ends_with("\r\n") ? 2 : 1);
  // A file is counted in bytes.
  if (!from->binary) {
    for (const char c : counted) options.length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  const quavix::SessionResult session =
      quavix::RunSession(melody, *from, *quavix::FindNotation("alcatel"), options);
  // The melody as read becomes the one that the files are made from.
  if (session.read) {
    importInput.assign(melody);
    importFrom = from;
    importLength = options.length;
  }
  std::string object = "{\"read\":";
  object += session.read ? "true," : "false,";
  object += "\"keys\":" + Quoted(session.output) + ",\"name\":" + Quoted(session.own_name) + "," +
            Field("ownTempo", session.own_tempo) + Field("tempo", session.tune.tempo) +
            "\"outcomes\":[";
  for (std::size_t k = 0; k < session.outcomes.size(); ++k) {
    if (k > 0) object += ',';
    object += OutcomeJson(session.outcomes[k]);
  }
  return JsonFile(object + "]}");
}

// Makes the upper box's keys the melody again, in place of the one imported
// last: the reader typed or chose another melody.
EMSCRIPTEN_KEEPALIVE void PageForgetImport() {
  importFrom = nullptr;
  importInput.clear();
}

}  // extern "C"

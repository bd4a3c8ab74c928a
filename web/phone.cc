// What the page's phone choice asks of the program: the phones and players,
// the problems of the upper box's melody for one of them, each with its
// place, and the octave shift that brings the melody into its octaves.
#include <emscripten.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "converter/melody.h"
#include "melody/check.h"
#include "notation/keypad_check.h"
#include "notation/profile.h"
#include "notation/sendo.h"
#include "notation/transpose.h"
#include "ui/resource.h"
#include "web/phone.h"

namespace {

// What the page's phone and transposition ask of the melody's files.
int shape_semitones = 0;
const quavix::Profile* shape_phone = nullptr;

// The last JSON text made, NUL-terminated, for the page to read.
std::string json;

// `text` as a JSON string. The window's text is Windows-1252: a byte of
// 0x80 or more is written as the character of the same number, as
// ISO-8859-1 has it, so that the string is always valid; an imported text
// is UTF-8 (`utf8`), its bytes kept.
std::string Quoted(std::string_view text, bool utf8 = false) {
  std::string quoted = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F || (byte > 0x7F && !utf8)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// The profile named `name`; the Sendo phones' when the page chose none.
const quavix::Profile& ProfileNamed(const char* name) {
  const quavix::Profile* profile = quavix::FindProfile(name);
  return profile != nullptr ? *profile : *quavix::FindProfile("sendo");
}

// The whole text of the upper box, as the window holds it; empty once the
// window is gone.
std::string InputText() {
  const HWND box = GetDlgItem(FindWindowA(QUAVIX_CLASS_NAME, nullptr), ID_INPUT);
  if (box == nullptr) return {};
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(box)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(box, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The melody of the upper box as "Générer" converts it, each note placed
// where its keys are.
quavix::Tune KeypadTune(std::string_view text, const quavix::KeypadCheck& check) {
  quavix::Tune tune = quavix::ReadSendo(quavix::ConvertMelody(text)).tune;
  tune.offsets.clear();
  for (const quavix::KeypadToken& token : check.tokens) tune.offsets.push_back(token.offset);
  return tune;
}

}  // namespace

namespace quavix {

void ShapeForPage(SessionOptions* options) {
  options->semitones = shape_semitones;
  options->phone = shape_phone;
}

}  // namespace quavix

extern "C" {

// Sets what the melody's files are made into: moved by `semitones` (within
// kMaxTranspose), made for the profile `phone` (none for an unknown name).
EMSCRIPTEN_KEEPALIVE void PageShape(int semitones, const char* phone) {
  shape_semitones = std::clamp(semitones, -quavix::kMaxTranspose, quavix::kMaxTranspose);
  shape_phone = quavix::FindProfile(phone);
}

// The phones and players, in the table's order, as a JSON array of
// {"name", "title", "notation"}. Valid until the next call of this file.
EMSCRIPTEN_KEEPALIVE const char* PagePhones() {
  json = "[";
  for (const quavix::Profile& profile : quavix::Profiles()) {
    if (json.size() > 1) json += ",";
    json += "{\"name\":" + Quoted(profile.name) + ",\"title\":" + Quoted(profile.title) +
            ",\"notation\":" + Quoted(profile.notation) + "}";
  }
  json += "]";
  return json.c_str();
}

// The problems of the melody (the one imported, else the upper box's),
// moved by `semitones`, for the
// profile `phone` (the Sendo phones' for an unknown name), its octaves
// brought in by a whole shift when `shift` is not 0: a JSON array of
// {"kind", "line", "column", "length", "token", "after", "value", "limit",
// "limit2", "fitted"}, as melody/check.h says them; "line" and "column"
// from 1, the column in bytes of the line (characters of the box's),
// "length" the bytes of the token. Valid until the next call of this file.
EMSCRIPTEN_KEEPALIVE const char* PageCheck(const char* phone, int semitones, int shift) {
  const quavix::Profile& profile = ProfileNamed(phone);
  std::string text = InputText();
  std::vector<quavix::MelodyProblem> problems;
  quavix::Tune tune;
  // An imported melody is checked as read, as quavix-convert --check --from
  // checks it, each problem placed in the imported text.
  std::string_view imported;
  const quavix::NotationRow* from = nullptr;
  const bool as_read = quavix::ImportedMelody(&imported, &from);
  if (as_read) {
    text.assign(imported);
    quavix::TuneRead read = from->read(text);
    if (!read.ok()) return "[]";
    tune = std::move(read.tune);
  } else {
    const std::string_view converted(text.data(), std::min(text.size(), quavix::kMelodyMaxChars));
    const quavix::KeypadCheck keypad = quavix::CheckKeypad(text);
    problems = quavix::KeypadProblems(keypad, static_cast<int>(quavix::kMelodyMaxChars));
    tune = KeypadTune(converted, keypad);
  }
  if (semitones != 0) tune.notes = quavix::Transposed(tune.notes, semitones);
  const std::vector<quavix::MelodyProblem> found =
      quavix::ProfileProblems(text, tune, tune.offsets, profile,
                              shift != 0 ? quavix::OctaveFit::kShift : quavix::OctaveFit::kFold);
  problems.insert(problems.end(), found.begin(), found.end());
  if (as_read && from->name == "rtttl") {
    const std::vector<quavix::MelodyProblem> dots =
        quavix::DotProblems(text, tune, tune.offsets, profile);
    problems.insert(problems.end(), dots.begin(), dots.end());
  }
  quavix::SortProblems(&problems);
  // Octaves as the melody's notation writes them, as --check says them.
  const std::string_view notation = as_read ? from->name : quavix::DefaultInputNotation().name;
  for (quavix::MelodyProblem& p : problems) {
    if (p.kind != quavix::MelodyProblem::Kind::kOctave) continue;
    for (int* octave : {&p.value, &p.limit, &p.limit2, &p.fitted})
      *octave = quavix::OctaveAsWritten(notation, *octave);
  }
  json = "[";
  for (const quavix::MelodyProblem& p : problems) {
    if (json.size() > 1) json += ",";
    json += "{\"kind\":" + std::to_string(static_cast<int>(p.kind)) +
            ",\"line\":" + std::to_string(p.line) + ",\"column\":" + std::to_string(p.column) +
            ",\"length\":" + std::to_string(p.token.size()) +
            ",\"token\":" + Quoted(p.token, as_read) + ",\"after\":" + Quoted(p.after, as_read) +
            ",\"value\":" + std::to_string(p.value) + ",\"limit\":" + std::to_string(p.limit) +
            ",\"limit2\":" + std::to_string(p.limit2) + ",\"fitted\":" + std::to_string(p.fitted) +
            "}";
  }
  json += "]";
  return json.c_str();
}

// `semitones` and the whole octaves that bring the most notes of the upper
// box's melody, moved by `semitones`, into the octaves of `phone`: what the
// page's "fit" button moves the melody by.
EMSCRIPTEN_KEEPALIVE int PageFitShift(const char* phone, int semitones) {
  const quavix::Profile& profile = ProfileNamed(phone);
  const std::string text = InputText();
  const std::string_view converted(text.data(), std::min(text.size(), quavix::kMelodyMaxChars));
  std::string_view imported;
  const quavix::NotationRow* from = nullptr;
  quavix::Tune tune = quavix::ImportedMelody(&imported, &from)
                          ? from->read(imported).tune
                          : quavix::ReadSendo(quavix::ConvertMelody(converted)).tune;
  tune.notes = quavix::Transposed(tune.notes, semitones);
  if (!quavix::Known(profile.octave_source)) return semitones;
  return semitones +
         12 * quavix::BestOctaveShift(tune.notes, profile.min_octave, profile.max_octave).octaves;
}

// The most semitones the page's melody moves either way.
EMSCRIPTEN_KEEPALIVE int PageMaxTranspose() {
  return quavix::kMaxTranspose;
}

}  // extern "C"

// What the page offers beside the window: the melody of the window's upper
// box, read and converted as "Générer" does, as the RTTTL line and the WAV
// and MIDI files that quavix-convert writes for it; and RTTTL or Sendo text
// brought to the keypad notation that the upper box takes. A WAV file is
// handed over a piece at a time, so that the module's memory does not depend
// on the melody's length or tempo.
#include <emscripten.h>
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/import.h"
#include "converter/melody.h"
#include "melody/fit.h"
#include "melody/session.h"
#include "notation/keypad.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"
#include "sound/midi.h"
#include "sound/wav.h"
#include "ui/resource.h"

// The window's lower box (ui/quavix.cc).
extern HWND hOutputBox;

namespace {

// The formats of PageMelodyFile, and the notations of PageImport.
enum Format { kRtttl = 0, kWav = 1, kMidi = 2, kSendo = 3 };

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

// What PageImport made of a text; every field four bytes, for the page.
struct PageImported {
  const char* keypad;  // the keypad text, empty when the text was not read
  std::size_t keypadSize;
  int error;  // a TextError::Kind, 0 when the text was read
  int line;   // where the bad token starts, from 1; the column in bytes
  int column;
  const char* token;  // the bad token as written
  std::size_t tokenSize;
  int tempo;  // RTTTL's b=; 0 for Sendo text
  // FitCounts: what the phones could not play, and what it became.
  int changed, wholes, shorts, dotted, raised, lowered;
  const char* name;  // RTTTL's name as written; empty for Sendo text
  std::size_t nameSize;
};
std::string keypad;
std::string importedName;
quavix::TextError importError;
PageImported imported;

}  // namespace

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
  wav.reset();
  const HWND window = FindWindowA(QUAVIX_CLASS_NAME, nullptr);
  if (window == nullptr || bpm < quavix::kMinTempo || bpm > quavix::kMaxTempo) return nullptr;
  char text[quavix::kMelodyMaxChars + 1] = "";
  GetDlgItemTextA(window, ID_INPUT, text, sizeof text);
  const quavix::TuneRead read = quavix::ReadSendo(quavix::ConvertMelody(text));
  const std::vector<quavix::Note>& notes = read.tune.notes;
  // A melody without notes has no RTTTL line, which players would reject,
  // and no sound file, as with quavix-convert.
  if (!read.ok() || notes.empty()) return nullptr;
  const std::string rtttlName = quavix::RtttlName(name);
  switch (format) {
    case kRtttl:
      bytes = quavix::RtttlLine(rtttlName, notes, bpm);
      break;
    case kWav:
      wavNotes = notes;
      wav = std::make_unique<quavix::WavWriter>(wavNotes, bpm);
      wav->Next(bytes);
      break;
    case kMidi:
      bytes = quavix::MidiBytes(notes, bpm, rtttlName);
      break;
    default:
      return nullptr;
  }
  file = {bytes.data(), bytes.size()};
  return &file;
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

// The melody `text` (`size` bytes of UTF-8) in `notation`, kRtttl or kSendo,
// as keypad text, each note brought to the nearest that the phones play.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const PageImported* PageImport(int notation, const char* text,
                                                    std::size_t size) {
  const std::string_view melody(text, size);
  imported = {};
  importedName.clear();
  quavix::FitCounts counts;
  std::vector<quavix::Note> notes;
  if (notation == kSendo) {
    quavix::TuneRead sendo = quavix::ReadSendo(melody);
    importError = sendo.error;
    notes = std::move(sendo.tune.notes);
  } else {
    quavix::TuneRead rtttl = quavix::ReadRtttl(melody);
    importError = rtttl.error;
    imported.tempo = rtttl.tune.tempo;
    importedName = std::move(rtttl.tune.name);
    quavix::FittedMelody fitted = quavix::FitToPhones(rtttl.tune.notes);
    notes = std::move(fitted.notes);
    counts = fitted.counts;
  }
  keypad = importError.ok() ? quavix::KeypadText(notes) : std::string();
  imported.keypad = keypad.data();
  imported.keypadSize = keypad.size();
  imported.error = static_cast<int>(importError.kind);
  imported.line = static_cast<int>(importError.line);
  imported.column = static_cast<int>(importError.column);
  imported.token = importError.token.data();
  imported.tokenSize = importError.token.size();
  imported.changed = counts.changed;
  imported.wholes = counts.wholes;
  imported.shorts = counts.shorts;
  imported.dotted = counts.dotted;
  imported.raised = counts.raised;
  imported.lowered = counts.lowered;
  imported.name = importedName.data();
  imported.nameSize = importedName.size();
  return &imported;
}

}  // extern "C"

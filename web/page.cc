// What the page offers beside the window: the melody of the window's upper
// box, read and converted as "Générer" does, as the RTTTL line and the WAV
// and MIDI files that quavix-convert writes for it.
#include <emscripten.h>
#include <windows.h>

#include <cstddef>
#include <string>

#include "converter/melody.h"
#include "sound/midi.h"
#include "sound/notes.h"
#include "sound/rtttl.h"
#include "sound/wav.h"
#include "ui/resource.h"

namespace {

// The formats of PageMelodyFile.
enum Format { kRtttl = 0, kWav = 1, kMidi = 2 };

// The last file made, for the page to copy out.
struct PageFile {
  const char* data;
  std::size_t size;
};
std::string bytes;
PageFile file;

}  // namespace

extern "C" {

// The tempo field's default, least and greatest values (which = 0, 1, 2).
EMSCRIPTEN_KEEPALIVE int PageTempo(int which) {
  return which == 0 ? quavix::kDefaultTempo : which == 1 ? quavix::kMinTempo : quavix::kMaxTempo;
}

// The melody of the upper box in `format` at `bpm` quarters a minute, named
// as quavix-convert names a melody read from standard input. Null when the
// window is gone or the tempo is out of range. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const PageFile* PageMelodyFile(int format, int bpm) {
  const HWND window = FindWindowA(QUAVIX_CLASS_NAME, nullptr);
  if (window == nullptr || bpm < quavix::kMinTempo || bpm > quavix::kMaxTempo) return nullptr;
  char text[quavix::kMelodyMaxChars + 1] = "";
  GetDlgItemTextA(window, ID_INPUT, text, sizeof text);
  const quavix::NotesResult notes = quavix::ReadNotes(quavix::ConvertMelody(text));
  if (!notes.ok()) return nullptr;
  const std::string name = quavix::RtttlName("");
  switch (format) {
    case kRtttl:
      bytes = quavix::RtttlLine(name, notes.notes, bpm);
      break;
    case kWav:
      bytes = quavix::WavBytes(notes.notes, bpm);
      break;
    case kMidi:
      bytes = quavix::MidiBytes(notes.notes, bpm, name);
      break;
    default:
      return nullptr;
  }
  file = {bytes.data(), bytes.size()};
  return &file;
}

}  // extern "C"

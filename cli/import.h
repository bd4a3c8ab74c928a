// quavix-convert's other input notations (--from) and the keypad output
// (--format=alcatel): melodies read from Sendo text or RTTTL, fitted to what
// the phones play, and written in any of the output notations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/stream.h"
#include "notation/note.h"
#include "notation/text_error.h"

namespace quavix {

// The longest melody that --from=sendo or --from=rtttl reads: far more than
// any phone melody, so that memory stays bounded whatever the input.
constexpr std::size_t kImportMaxChars = 1 << 20;

// A melody read in the input notation, ready to be written.
struct ReadMelody {
  std::vector<Note> notes;
  // With --from=alcatel, the converted text.
  std::string_view converted;
  // What an RTTTL melody said of itself: its name (empty when it had none)
  // and its tempo; 0 for the other notations.
  std::string rtttl_name;
  int rtttl_tempo = 0;
};

// Reads `melody`, the text of the input named `input` in messages, in the
// notation `from`. A text that cannot be read is reported, naming the input,
// the line, the column and the bad token, and gives false; a melody that had
// to be changed for the phones is reported as a warning saying how.
bool ReadInNotation(InputNotation from, const char* input, const Melody& melody, ReadMelody* read);

// The text of `read` in `format` (without a newline): the converted text,
// the keypad text, or the RTTTL line named `name` at `bpm`. A keypad text
// longer than the window takes is reported as a warning, and so is a melody
// without notes in RTTTL, which gives an empty line.
std::string WrittenIn(OutputFormat format, const char* input, const Melody& melody,
                      const ReadMelody& read, std::string_view name, int bpm);

// The tempo at which to play or write `read`: --tempo when it was given,
// otherwise the RTTTL's own tempo brought into kMinTempo to kMaxTempo (with a
// warning when that changed it), otherwise kDefaultTempo.
int TempoOf(const Settings& settings, const char* input, const Melody& melody,
            const ReadMelody& read);

// The RTTTL name of `read` from the input `path`: --name when it was given,
// otherwise the RTTTL's own name, otherwise MelodyName's.
std::string NameOf(const Settings& settings, const char* path, const ReadMelody& read);

// Reports that `error` kept `melody` of the input `input` from being read:
// its line, column and bad token, in words that say what was expected.
void ReportReadError(const char* input, const Melody& melody, const TextError& error);

// The bad token of an error as messages show it: printable ASCII as it is,
// every other byte as \xNN, cut after 40 bytes with "...".
std::string ShownToken(std::string_view token);

}  // namespace quavix

// quavix-convert: converts Alcatel 302/304 keypad melodies from files or
// standard input into the text notation of the Sendo melody editor, or into
// RTTTL, and plays a melody into a WAV or a MIDI file.
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/message.h"
#include "cli/options.h"
#include "cli/outfile.h"
#include "cli/parallel.h"
#include "cli/platform.h"
#include "cli/stream.h"
#include "converter/melody.h"
#include "sound/midi.h"
#include "sound/notes.h"
#include "sound/rtttl.h"
#include "sound/wav.h"

namespace quavix {
namespace {

// Converts every input as `settings` asks and returns the exit code.
int Run(const Settings& settings) {
  const bool play = settings.wav != nullptr || settings.midi != nullptr;
  if (play && (settings.lines || settings.inputs.size() > 1)) {
    return BadUsage(_("--wav and --midi take a single melody: neither --lines nor several files"));
  }
  // A file size limit then fails the write, and the partly written file is
  // removed, instead of ending the program.
  if (play) IgnoreFileSizeSignal();

  Output out(STDOUT_FILENO, _("standard output"));
  // The Sendo conversion goes through the batch conversion; on a terminal
  // it keeps to one thread, so that each line comes out as soon as it is read.
  const bool sendo_batch = settings.format == OutputFormat::kSendo && !play;
  const int jobs = !sendo_batch || IsTerminal(STDOUT_FILENO) ? 1
                   : settings.jobs > 0                       ? settings.jobs
                                                             : DefaultJobs();
  BatchConversion batch(jobs, settings.lines, out);
  bool input_failed = false;
  bool failed = false;
  // The melody to play, and its name, once read.
  std::vector<Note> played;
  std::string played_name;
  auto convert = [&](const char* path) {
    if (sendo_batch) {
      if (batch.Convert(path) == InputStatus::kUnreadable) input_failed = true;
      return;
    }
    const std::string name = MelodyName(settings.name, path);
    const InputStatus status = ReadMelodies(path, settings.lines, [&](const Melody& melody) {
      const std::string_view sendo = ConvertMelody(melody.text);
      NotesResult notes = ReadNotes(sendo);
      if (!notes.ok()) {
        // Cannot happen: the converter writes only what the reader reads.
        Message(0, _("%s, line %llu: internal error, the converted melody cannot be played"),
                std::string_view(path) == "-" ? _(kStdinName) : path,
                static_cast<unsigned long long>(melody.line));
        failed = true;
        return false;
      }
      if (settings.format == OutputFormat::kRtttl) {
        out.Write(RtttlLine(name, notes.notes, settings.tempo));
      } else {
        out.Write(sendo);
      }
      out.Put('\n');
      out.EndLine();
      played = std::move(notes.notes);
      played_name = name;
      return !out.failed();
    });
    if (status == InputStatus::kUnreadable) input_failed = true;
  };
  for (const char* path : settings.inputs) {
    if (batch.failed() || failed) break;
    convert(path);
  }

  if (play && !input_failed && !failed) {
    if (settings.wav != nullptr && !WriteWholeFile(settings.wav, WavBytes(played, settings.tempo)))
      failed = true;
    if (settings.midi != nullptr &&
        !WriteWholeFile(settings.midi, MidiBytes(played, settings.tempo, played_name)))
      failed = true;
  }

  batch.Finish();
  const bool written = out.Close();
  return input_failed || failed || !written ? kExitFailure : kExitOk;
}

}  // namespace
}  // namespace quavix

int main(int argc, char** argv) {
  quavix::SetUpMessages();

  std::vector<std::string> arguments = quavix::StartProgram(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  quavix::Settings settings;
  if (const int status =
          quavix::ParseCommandLine(static_cast<int>(arguments.size()), pointers.data(), &settings);
      status >= 0)
    return status;
  return quavix::Run(settings);
}

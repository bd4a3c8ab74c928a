// quavix-convert: converts Alcatel 302/304 keypad melodies from files or
// standard input into the text notation of the Sendo melody editor, or into
// RTTTL, and plays a melody into a WAV or a MIDI file.
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/import.h"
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
  const bool sendo_batch =
      settings.from == InputNotation::kAlcatel && settings.format == OutputFormat::kSendo && !play;
  const int jobs = !sendo_batch || IsTerminal(STDOUT_FILENO) ? 1
                   : settings.jobs > 0                       ? settings.jobs
                                                             : DefaultJobs();
  BatchConversion batch(jobs, settings.lines, out);
  bool input_failed = false;
  bool failed = false;
  // A melody could not be read; the others are converted.
  bool melody_failed = false;
  // The melody to play, its name and its tempo, once read.
  std::vector<Note> played;
  std::string played_name;
  int played_tempo = settings.tempo;
  auto convert = [&](const char* path) {
    if (sendo_batch) {
      if (batch.Convert(path) == InputStatus::kUnreadable) input_failed = true;
      return;
    }
    const char* input = std::string_view(path) == "-" ? _(kStdinName) : path;
    auto handle = [&](const Melody& melody) {
      ReadMelody read;
      if (!ReadInNotation(settings.from, input, melody, &read)) {
        melody_failed = true;
        // With --lines, one output line for each input line all the same.
        if (settings.lines) out.Put('\n');
        return !out.failed();
      }
      const std::string name = NameOf(settings, path, read);
      // The tempo matters only to RTTTL and to the sound files.
      const int bpm = settings.format == OutputFormat::kRtttl || play
                          ? TempoOf(settings, input, melody, read)
                          : settings.tempo;
      out.Write(WrittenIn(settings.format, input, melody, read, name, bpm));
      out.Put('\n');
      out.EndLine();
      played = std::move(read.notes);
      played_name = name;
      played_tempo = bpm;
      return !out.failed();
    };
    const InputStatus status =
        settings.from == InputNotation::kAlcatel
            ? ReadMelodies(path, settings.lines, handle)
            : ReadLongMelodies(path, settings.lines, kImportMaxChars, handle);
    if (status == InputStatus::kUnreadable) input_failed = true;
  };
  for (const char* path : settings.inputs) {
    if (batch.failed() || failed) break;
    convert(path);
  }

  if (play && !input_failed && !failed && !melody_failed) {
    if (settings.wav != nullptr && !WriteWholeFile(settings.wav, WavBytes(played, played_tempo)))
      failed = true;
    if (settings.midi != nullptr &&
        !WriteWholeFile(settings.midi, MidiBytes(played, played_tempo, played_name)))
      failed = true;
  }

  batch.Finish();
  const bool written = out.Close();
  return input_failed || failed || melody_failed || !written ? kExitFailure : kExitOk;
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

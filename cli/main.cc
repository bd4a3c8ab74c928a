// quavix-convert: converts melodies from files or standard input, each read
// in its own notation (notation/notations.h: --from, the file's extension,
// the phone's, else the Alcatel keypad), into any notation of the table that
// is written (the Sendo text by default), through the session of
// melody/session.h, and plays a melody into a WAV or a MIDI file.
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/check.h"
#include "cli/message.h"
#include "cli/midi_input.h"
#include "cli/options.h"
#include "cli/outcomes.h"
#include "cli/outfile.h"
#include "cli/parallel.h"
#include "cli/notation_hint.h"
#include "cli/platform.h"
#include "cli/stream.h"
#include "converter/melody.h"
#include "melody/session.h"
#include "notation/midi_reader.h"
#include "notation/note.h"
#include "sound/midi.h"
#include "sound/wav.h"

namespace quavix {
namespace {

// Whether the output `path` is standard output: "-", or the very pipe,
// socket or terminal that standard output is (/dev/stdout, /dev/fd/1).
bool IsStdout(const char* path) {
  return path != nullptr && (std::strcmp(path, "-") == 0 || IsStandardOutputDevice(path));
}

// Writes the sound that `render` puts into an Output to `path`, standard
// output `out` when IsStdout(). False when it could not (reported), except
// for standard output, whose failure Close() reports.
template <typename Render>
bool WriteSound(const char* path, Output& out, Render&& render) {
  if (IsStdout(path)) {
    render(out);
    return true;
  }
  OutputFile file;
  if (!file.Open(path)) return false;
  render(file.out());
  return file.Commit();
}

// `seconds` as hours, minutes and seconds: "27:03:11".
std::string Duration(double seconds) {
  const auto whole = static_cast<unsigned long long>(seconds + 0.5);
  return Format("%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
}

// Converts every input as `settings` asks and returns the exit code.
int Run(const Settings& settings) {
  const bool play = settings.wav != nullptr || settings.midi != nullptr;
  if (IsStdout(settings.wav) && IsStdout(settings.midi)) {
    return BadUsage(_("--wav and --midi cannot both write to standard output"));
  }
  // The sound on standard output takes the place of the text.
  const bool print_text = !IsStdout(settings.wav) && !IsStdout(settings.midi);
  std::vector<const char*> outputs;
  for (const char* path : {settings.wav, settings.midi, settings.output}) {
    if (path != nullptr && !IsStdout(path)) outputs.push_back(path);
  }
  if (!OutputsApart(outputs, settings.inputs)) return kExitUsage;

  // With -o, what would go to standard output goes to a file, put in place
  // only once everything is converted.
  std::optional<OutputFile> output_file;
  if (settings.output != nullptr && !IsStdout(settings.output)) {
    output_file.emplace();
    if (!output_file->Open(settings.output)) return kExitFailure;
  }
  Output standard_output(STDOUT_FILENO, _("standard output"));
  Output& out = output_file ? output_file->out() : standard_output;
  // The Sendo conversion goes through the batch conversion; on a terminal
  // it keeps to one thread, so that each line comes out as soon as it is read.
  // A melody moved or made for a phone goes through the session.
  const bool shaped = settings.phone != nullptr || settings.transpose != 0 ||
                      settings.octave != 0 || settings.fit != OctaveFit::kFold;
  const bool sendo_batch =
      settings.from->name == "alcatel" && settings.format->name == "sendo" && !play && !shaped;
  // So do the lines of a text notation, through the session.
  const bool session_lines = settings.lines && !sendo_batch && settings.from->max_input != 0 &&
                             !settings.format->binary && !settings.list_tracks && !play;
  const int jobs = (!sendo_batch && !session_lines) || (!output_file && IsTerminal(STDOUT_FILENO))
                       ? 1
                   : settings.jobs > 0 ? settings.jobs
                                       : DefaultJobs();
  // Nothing else starts its threads.
  std::optional<BatchConversion> batch;
  // Keypad keys are read when --from is not given: say so of an input that
  // plainly is in another notation.
  const bool watch_notation = !settings.from_given && settings.from == &DefaultInputNotation();
  if (sendo_batch) batch.emplace(jobs, settings.lines, out, watch_notation);
  std::optional<SessionLines> lines_batch;
  if (session_lines && jobs > 1)
    lines_batch.emplace(jobs, settings.from->max_input, *settings.from, *settings.format, out);
  bool input_failed = false;
  bool failed = false;
  // A melody could not be read; the others are converted.
  bool melody_failed = false;
  // The melody to play, its name and its tempo, once read.
  std::vector<Note> played;
  std::string played_name;
  int played_tempo = settings.tempo;
  const char* played_input = nullptr;
  auto convert = [&](const char* path) {
    if (batch) {
      if (batch->Convert(path) == InputStatus::kUnreadable) input_failed = true;
      return;
    }
    const char* input = InputName(path);
    NotationWatch watch(watch_notation ? input : nullptr);
    SessionOptions options;
    options.tempo = settings.tempo_given ? settings.tempo : 0;
    options.name = settings.name;
    options.file = FileName(path);
    options.sound = play;
    options.text = print_text;
    options.semitones = settings.transpose + 12 * settings.octave;
    options.octaves = settings.fit;
    options.phone = settings.phone;
    options.midi = settings.midi_choice;
    options.pin = settings.pin;
    if (lines_batch) {
      if (lines_batch->Convert(path, options) == InputStatus::kUnreadable) input_failed = true;
      return;
    }
    auto handle = [&](const Melody& melody) {
      if (settings.list_tracks) {
        std::string lines;
        const std::string prefix = settings.inputs.size() > 1 ? std::string(input) + ": " : "";
        if (melody.length > settings.from->max_input) {
          Message(0, _("%s: a file of %llu bytes, more than the %zu that are read"), input,
                  static_cast<unsigned long long>(melody.length), settings.from->max_input);
          melody_failed = true;
        } else if (MidiTrackList(input, melody.text, prefix, &lines, settings.midi_choice)) {
          out.Write(lines);
        } else {
          melody_failed = true;
        }
        return !out.failed();
      }
      watch.Check(melody);
      options.length = melody.length;
      SessionResult result = RunSession(melody.text, *settings.from, *settings.format, options);
      ReportOutcomes(result.outcomes, input, melody);
      if (!result.read || !result.written) {
        melody_failed = true;
        // With --lines, one output line for each input line all the same.
        if (settings.lines && print_text) out.Put('\n');
        return !out.failed();
      }
      if (print_text) {
        out.Write(result.output);
        // Bytes go out as they are; a text ends with a line break, its own
        // (iMelody's CR LF) or one more.
        if (!settings.format->binary && (result.output.empty() || result.output.back() != '\n'))
          out.Put('\n');
        out.EndLine();
      }
      played = std::move(result.sound);
      played_input = path;
      played_name = std::move(result.tune.name);
      played_tempo = result.sound_tempo;
      return !out.failed();
    };
    const std::size_t longest = settings.from->max_input;
    const InputStatus status = longest == 0
                                   ? ReadMelodies(path, settings.lines, handle)
                                   : ReadLongMelodies(path, settings.lines, longest, handle);
    if (status == InputStatus::kUnreadable) input_failed = true;
  };
  for (const char* path : settings.inputs) {
    if (batch ? batch->failed() : out.failed()) break;
    convert(path);
  }
  if (lines_batch) {
    lines_batch->Finish();
    melody_failed |= lines_batch->melody_failed();
  }

  if (play && !input_failed && !failed && !melody_failed && !out.failed()) {
    if (played.empty()) {
      Message(0, _("%s: the melody has no note or rest, no sound file is written"),
              InputName(played_input));
      failed = true;
    }
    // Each file is written whole or not at all, the one whatever the other.
    const bool notes = !failed;
    if (notes && settings.wav != nullptr) {
      WavWriter writer(played, played_tempo);
      // Each pitch's samples worked out on the threads --jobs gives.
      WorkerPool pool(settings.jobs > 0 ? settings.jobs : DefaultJobs());
      writer.SetParallel([&pool](std::size_t count, const auto& work) { pool.Run(count, work); });
      if (!writer.fits()) {
        // Refused before a byte is written: a longer file's header would
        // give wrong sizes.
        Message(0, _("%s: the sound would last %s, longer than the %s that a WAV file holds"),
                IsStdout(settings.wav) ? _("standard output") : ShownNameText(settings.wav),
                Duration(writer.seconds()).c_str(),
                Duration(static_cast<double>(kWavMaxDataBytes) / 2 / kWavSampleRate).c_str());
        failed = true;
      } else {
        failed |= !WriteSound(settings.wav, out, [&](Output& sink) {
          std::string piece;
          while (!sink.failed() && writer.Next(piece)) sink.Write(piece);
        });
      }
    }
    if (notes && settings.midi != nullptr) {
      const std::string midi = MidiBytes(played, played_tempo, played_name);
      if (midi.size() > kMidiMaxBytes) {
        // Refused before a byte is written: --from=midi would not read it.
        Message(0,
                _("%s: the MIDI file would be %zu bytes, more than the %zu that --from=midi reads"),
                IsStdout(settings.midi) ? _("standard output") : ShownNameText(settings.midi),
                midi.size(), kMidiMaxBytes);
        failed = true;
      } else {
        failed |= !WriteSound(settings.midi, out, [&](Output& sink) { sink.Write(midi); });
      }
    }
  }

  if (batch) batch->Finish();
  const bool converted = !input_failed && !failed && !melody_failed;
  bool written = false;
  if (!output_file) {
    written = out.Close();
  } else if (converted || out.failed()) {
    // Commit() reports a failed write, and leaves the file as it was.
    written = output_file->Commit();
  } else {
    // Written whole or not at all: the file stays as it was.
    Message(0, _("%s: not written, since not everything could be converted"),
            ShownNameText(settings.output));
  }
  return !converted || !written ? kExitFailure : kExitOk;
}

}  // namespace
}  // namespace quavix

int main(int argc, char** argv) {
  quavix::SetUpMessages();
  // A file size limit makes a write fail, reported as any other failed
  // write, instead of ending the program. SIGPIPE keeps its default: a
  // closed pipe ends the program silently, as the shell expects.
  quavix::IgnoreFileSizeSignal();

  std::vector<std::string> arguments = quavix::StartProgram(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  quavix::Settings settings;
  if (const int status =
          quavix::ParseCommandLine(static_cast<int>(arguments.size()), pointers.data(), &settings);
      status >= 0)
    return status;
  quavix::SetQuiet(settings.quiet);
  if (settings.check) return quavix::CheckInputs(settings);
  return quavix::Run(settings);
}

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

// How the inputs go to the output: the route that the settings choose.
struct Route {
  bool play = false;  // --wav or --midi: a sound is written
  // The text goes out: not when a sound takes standard output.
  bool print_text = true;
  // The keypad's keys to the Sendo text go through the batch conversion; on
  // a terminal it keeps to one thread, so that each line comes out as soon
  // as it is read. A melody moved or made for a phone goes through the
  // session.
  bool sendo_batch = false;
  // So do the lines of a text notation, through the session.
  bool session_lines = false;
  int jobs = 1;  // the threads of either
  // Keypad keys are read when --from is not given: say so of an input that
  // plainly is in another notation.
  bool watch_notation = false;
};

// The route of `settings`; `to_file` when -o writes into a file.
Route ChooseRoute(const Settings& settings, bool to_file) {
  Route route;
  route.play = settings.wav != nullptr || settings.midi != nullptr;
  route.print_text = !IsStdout(settings.wav) && !IsStdout(settings.midi);
  const bool shaped = settings.phone != nullptr || settings.transpose != 0 ||
                      settings.octave != 0 || settings.fit != OctaveFit::kFold;
  route.sendo_batch = settings.from->name == "alcatel" && settings.format->name == "sendo" &&
                      !route.play && !shaped;
  route.session_lines = settings.lines && !route.sendo_batch && settings.from->max_input != 0 &&
                        !settings.format->binary && !settings.list_tracks && !route.play;
  route.jobs =
      (!route.sendo_batch && !route.session_lines) || (!to_file && IsTerminal(STDOUT_FILENO)) ? 1
      : settings.jobs > 0 ? settings.jobs
                          : DefaultJobs();
  route.watch_notation = !settings.from_given && settings.from == &DefaultInputNotation();
  return route;
}

// The melody to play, its name and its tempo, once read.
struct Played {
  std::vector<Note> notes;
  std::string name;
  int tempo = 0;
  const char* input = nullptr;  // the input it was read from
};

// What the conversion of the inputs came to.
struct Conversion {
  bool input_failed = false;   // an input could not be read
  bool melody_failed = false;  // a melody could not be read; the others were converted
  Played played;
};

// Converts every input along `route` into `out`.
Conversion ConvertInputs(const Settings& settings, const Route& route, Output& out) {
  Conversion conversion;
  conversion.played.tempo = settings.tempo;
  // Nothing else starts its threads.
  std::optional<BatchConversion> batch;
  if (route.sendo_batch) batch.emplace(route.jobs, settings.lines, out, route.watch_notation);
  std::optional<SessionLines> lines_batch;
  if (route.session_lines && route.jobs > 1)
    lines_batch.emplace(route.jobs, settings.from->max_input, *settings.from, *settings.format,
                        out);
  auto convert = [&](const char* path) {
    if (batch) {
      if (batch->Convert(path) == InputStatus::kUnreadable) conversion.input_failed = true;
      return;
    }
    const char* input = InputName(path);
    NotationWatch watch(route.watch_notation ? input : nullptr);
    SessionOptions options;
    options.tempo = settings.tempo_given ? settings.tempo : 0;
    options.name = settings.name;
    options.file = FileName(path);
    options.sound = route.play;
    options.text = route.print_text;
    options.semitones = settings.transpose + 12 * settings.octave;
    options.octaves = settings.fit;
    options.phone = settings.phone;
    options.midi = settings.midi_choice;
    options.pin = settings.pin;
    if (lines_batch) {
      if (lines_batch->Convert(path, options) == InputStatus::kUnreadable)
        conversion.input_failed = true;
      return;
    }
    auto handle = [&](const Melody& melody) {
      if (settings.list_tracks) {
        std::string lines;
        const std::string prefix = settings.inputs.size() > 1 ? std::string(input) + ": " : "";
        if (melody.length > settings.from->max_input) {
          Message(0, _("%s: a file of %llu bytes, more than the %zu that are read"), input,
                  static_cast<unsigned long long>(melody.length), settings.from->max_input);
          conversion.melody_failed = true;
        } else if (MidiTrackList(input, melody.text, prefix, &lines, settings.midi_choice)) {
          out.Write(lines);
        } else {
          conversion.melody_failed = true;
        }
        return !out.failed();
      }
      watch.Check(melody);
      options.length = melody.length;
      SessionResult result = RunSession(melody.text, *settings.from, *settings.format, options);
      ReportOutcomes(result.outcomes, input, melody);
      if (!result.read || !result.written) {
        conversion.melody_failed = true;
        // With --lines, one output line for each input line all the same.
        if (settings.lines && route.print_text) out.Put('\n');
        return !out.failed();
      }
      if (route.print_text) {
        out.Write(result.output);
        // Bytes go out as they are; a text ends with a line break, its own
        // (iMelody's CR LF) or one more.
        if (!settings.format->binary && (result.output.empty() || result.output.back() != '\n'))
          out.Put('\n');
        out.EndLine();
      }
      conversion.played.notes = std::move(result.sound);
      conversion.played.input = path;
      conversion.played.name = std::move(result.tune.name);
      conversion.played.tempo = result.sound_tempo;
      return !out.failed();
    };
    const std::size_t longest = settings.from->max_input;
    const InputStatus status = longest == 0
                                   ? ReadMelodies(path, settings.lines, handle)
                                   : ReadLongMelodies(path, settings.lines, longest, handle);
    if (status == InputStatus::kUnreadable) conversion.input_failed = true;
  };
  for (const char* path : settings.inputs) {
    if (batch ? batch->failed() : out.failed()) break;
    convert(path);
  }
  if (lines_batch) {
    lines_batch->Finish();
    conversion.melody_failed |= lines_batch->melody_failed();
  }
  if (batch) batch->Finish();
  return conversion;
}

// Writes `played` into the files of --wav and --midi (standard output `out`
// for "-"), each whole or not at all, the one whatever the other. False once
// a failure is said.
bool WriteSounds(const Settings& settings, const Played& played, Output& out) {
  if (played.notes.empty()) {
    Message(0, _("%s: the melody has no note or rest, no sound file is written"),
            InputName(played.input));
    return false;
  }
  bool failed = false;
  if (settings.wav != nullptr) {
    WavWriter writer(played.notes, played.tempo);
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
  if (settings.midi != nullptr) {
    const std::string midi = MidiBytes(played.notes, played.tempo, played.name);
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
  return !failed;
}

// Ends the output `out`: closes standard output, or puts -o's file
// `output_file` in place when everything was `converted` (or its write
// failed, which Commit() reports), leaving it as it was otherwise. Returns
// the exit code.
int CommitOutput(const Settings& settings, std::optional<OutputFile>& output_file, Output& out,
                 bool converted) {
  bool written = false;
  if (!output_file) {
    written = out.Close();
  } else if (converted || out.failed()) {
    written = output_file->Commit();
  } else {
    // Written whole or not at all: the file stays as it was.
    Message(0, _("%s: not written, since not everything could be converted"),
            ShownNameText(settings.output));
  }
  return !converted || !written ? kExitFailure : kExitOk;
}

// Converts every input as `settings` asks and returns the exit code: checks
// the outputs, opens -o's file, chooses the route, converts, writes the
// sounds, commits the output.
int Run(const Settings& settings) {
  if (IsStdout(settings.wav) && IsStdout(settings.midi)) {
    return BadUsage(_("--wav and --midi cannot both write to standard output"));
  }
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

  const Route route = ChooseRoute(settings, output_file.has_value());
  const Conversion conversion = ConvertInputs(settings, route, out);
  bool converted = !conversion.input_failed && !conversion.melody_failed;
  if (route.play && converted && !out.failed()) {
    converted = WriteSounds(settings, conversion.played, out);
  }
  return CommitOutput(settings, output_file, out, converted);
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

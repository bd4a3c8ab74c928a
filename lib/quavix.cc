// The C API of lib/quavix.h over the conversion session of melody/, the
// table of notations and the profiles of notation/, and the keypad
// conversion of converter/: the functions quavix-convert and the web page
// call, so that the three give the same bytes.
#include "lib/quavix.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "converter/batch.h"
#include "lib/words.h"
#include "melody/said.h"
#include "melody/session.h"
#include "notation/notations.h"
#include "notation/profile.h"
#include "notation/window_text.h"

// The texts of the catalogue, found by xgettext as in the other sources;
// `words` is the catalogue of the function at hand.
#define _(text) words.Translate(text)

// The result: the output, and the outcomes with everything they point to.
struct quavix_result {
  // What an outcome's pointers point to.
  struct Held {
    std::string token;
    std::string reason;
    std::string message;
    std::vector<long long> numbers;
  };
  // The output is kept with its size, as a notation's bytes may include NUL.
  std::string output;
  // Name and tempo come from the session's tune; a keypad conversion leaves them empty and 0.
  std::string name;
  int tempo = 0;
  // Entry i here backs entry i of `outcomes`, which holds raw pointers into it. Once Link has run,
  // this vector must not grow or change: a short string's characters can live inside the string
  // object, so moving it would leave those pointers dangling.
  std::vector<Held> held;
  std::vector<quavix_outcome> outcomes;
};

namespace quavix::library {
namespace {

const char* ReasonOf(TextError::Kind kind) {
  return ReadErrorId(kind);
}

const char* ReasonOf(ReadRemark::Kind kind) {
  return RemarkId(kind);
}

// A status other than the two named ones falls to "no-notes", so a new status needs its own case
// here to be told apart.
const char* ReasonOf(MidiMelody::Status status) {
  switch (status) {
    case MidiMelody::Status::kNoTrack:
      return "no-track";
    case MidiMelody::Status::kOnlyPercussion:
      return "only-percussion";
    default:
      return "no-notes";
  }
}

// The data of an outcome: its kind and where, its reason and its numbers.
struct Data {
  // Fields that a kind of outcome does not fill stay 0 or empty and reach the caller that way.
  int kind = 0;
  std::size_t line = 0, column = 0, offset = 0;
  std::string token;
  std::string reason;
  std::vector<long long> numbers;
};

template <typename... Numbers>
std::vector<long long> Of(Numbers... numbers) {
  // The casts let counts of different integer types and flags share one list; without them the
  // braces would reject a narrowing conversion.
  return {static_cast<long long>(numbers)...};
}

// The data of `outcome` of the melody `input`.
Data DataOf(const Outcome& outcome, std::string_view input) {
  Data data;
  // One branch for each type of outcome. The numbers carry no labels, so their order within a
  // branch is what a caller of the C API relies on: append to a list rather than reorder it.
  std::visit(
      [&data, input](const auto& what) {
        using T = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<T, ReadFailed>) {
          data.kind = QUAVIX_OUTCOME_READ_FAILED;
          data.line = what.error.line;
          // Worked out from the text, so `input` has to be the text the session read. A remark,
          // further down, brings its own column.
          data.column = CharacterColumn(input, what.error);
          data.offset = what.error.offset;
          data.token = what.error.token;
          data.reason = ReasonOf(what.error.kind);
        } else if constexpr (std::is_same_v<T, InputTooLong>) {
          data.kind = QUAVIX_OUTCOME_INPUT_TOO_LONG;
          data.reason = what.bytes ? "bytes" : "characters";
          data.numbers = Of(what.length, what.max);
        } else if constexpr (std::is_same_v<T, Remarked>) {
          data.kind = QUAVIX_OUTCOME_REMARK;
          data.reason = ReasonOf(what.remark.kind);
          data.line = what.remark.line;
          data.column = what.remark.column;
          data.numbers = Of(what.remark.count);
        } else if constexpr (std::is_same_v<T, FitChanged>) {
          const FitCounts& c = what.counts;
          data.kind = QUAVIX_OUTCOME_FIT_CHANGED;
          data.numbers =
              Of(c.changed, c.shorter, c.longer, c.dotted, c.raised, c.lowered, c.triplets);
        } else if constexpr (std::is_same_v<T, TempoBrought>) {
          data.kind = QUAVIX_OUTCOME_TEMPO_BROUGHT;
          data.numbers = Of(what.own, what.used);
        } else if constexpr (std::is_same_v<T, OutputTooLong>) {
          data.kind = QUAVIX_OUTCOME_OUTPUT_TOO_LONG;
          data.numbers = Of(what.chars, what.max);
        } else if constexpr (std::is_same_v<T, NoNotes>) {
          data.kind = QUAVIX_OUTCOME_NO_NOTES;
        } else if constexpr (std::is_same_v<T, OctavesShifted>) {
          data.kind = QUAVIX_OUTCOME_OCTAVES_SHIFTED;
          data.numbers = Of(what.shift.octaves, what.shift.inside, what.shift.outside);
        } else if constexpr (std::is_same_v<T, PhoneCut>) {
          data.kind = QUAVIX_OUTCOME_PHONE_CUT;
          data.reason = what.phone;
          // The last number packs two flags: 0 when `text` is false, whatever `bytes` says, 1 for
          // `text` alone and 2 for both.
          data.numbers = Of(what.dropped, what.size, what.max, !what.text ? 0 : what.bytes ? 2 : 1);
        } else if constexpr (std::is_same_v<T, PhoneTempo>) {
          data.kind = QUAVIX_OUTCOME_PHONE_TEMPO;
          data.reason = what.phone;
          data.numbers = Of(what.own, what.used);
        } else if constexpr (std::is_same_v<T, PhoneName>) {
          data.kind = QUAVIX_OUTCOME_PHONE_NAME;
          data.reason = what.phone;
          data.numbers = Of(what.length, what.max);
        } else if constexpr (std::is_same_v<T, MidiTaken>) {
          const MidiMelody& m = what.melody;
          int left_out = 0;
          // The C outcome has no place for a list of parts, so their notes are summed: parts of 12
          // and 5 notes give 17.
          for (const MidiLeftOut& part : m.left_out) left_out += part.notes;
          data.kind = QUAVIX_OUTCOME_MIDI_TAKEN;
          data.numbers = Of(m.track, m.channel, left_out, m.overlapped, m.shortened, m.moved,
                            m.long_rests, m.tempo_changes);
        } else if constexpr (std::is_same_v<T, MidiNoMelody>) {
          data.kind = QUAVIX_OUTCOME_MIDI_NO_MELODY;
          data.reason = ReasonOf(what.status);
          data.numbers = Of(what.choice.track, what.choice.channel, what.tracks);
        } else if constexpr (std::is_same_v<T, WriteFailed>) {
          data.kind = QUAVIX_OUTCOME_WRITE_FAILED;
          data.numbers = Of(what.notes);
        } else if constexpr (std::is_same_v<T, TempoWritten>) {
          data.kind = QUAVIX_OUTCOME_TEMPO_WRITTEN;
          data.numbers = Of(what.own, what.used);
        } else if constexpr (std::is_same_v<T, NameChanged>) {
          data.kind = QUAVIX_OUTCOME_NAME_CHANGED;
          // A changed name has no position or numbers; the token field carries the name as given
          // and the reason field the name as written.
          data.token = what.given;
          data.reason = what.written;
        } else {
          // The condition depends on T, so it fails only when this branch is instantiated: a new
          // type of outcome stops the build until it gets a branch above.
          static_assert(sizeof(T) == 0, "an outcome without its data");
        }
      },
      outcome);
  return data;
}

// Points the outcomes of `result` at what they hold, once it is complete.
void Link(quavix_result* result) {
  // Fills in the pointers and sizes and leaves kind, error and position at zero for Convert to
  // set. `outcomes` may reallocate as it grows, which does no harm, since the pointers lead into
  // `held`.
  result->outcomes.clear();
  for (quavix_result::Held& held : result->held) {
    quavix_outcome& outcome = result->outcomes.emplace_back();
    outcome = {};
    outcome.token = held.token.c_str();
    outcome.token_size = held.token.size();
    outcome.reason = held.reason.c_str();
    // With no numbers this pointer may be null, so a reader goes by the count.
    outcome.numbers = held.numbers.data();
    outcome.number_count = held.numbers.size();
    outcome.message = held.message.c_str();
  }
}

// The length of a whole input as quavix-convert counts it against a
// reader's limit: its bytes, without the line break that ends it.
std::uint64_t WholeLength(std::string_view input) {
  std::uint64_t length = input.size();
  if (!input.empty() && (input.back() == '\n' || input.back() == '\r')) {
    // Takes off one line break at most: "12\r\n" counts 4 - 2 = 2, "12\n" counts 2, and "12\n\n"
    // counts 3. A lone "\r" at the end also counts as a break.
    length -= input.size() >= 2 && input.back() == '\n' && input[input.size() - 2] == '\r' ? 2 : 1;
  }
  return length;
}

// Checks the options first, so that an invalid one returns before a result exists and `*out` stays
// null as Guarded set it. Then it runs the session and turns its outcomes into C structures. A
// failed read or write still hands over a result, whose outcomes tell why.
int Convert(std::string_view input, const quavix_options& options, quavix_result** out) {
  const Profile* phone = nullptr;
  // No phone name means no phone, while a name that FindProfile does not know is an argument
  // error.
  if (options.phone != nullptr && (phone = FindProfile(options.phone)) == nullptr)
    return QUAVIX_ERROR_ARGUMENT;
  // As quavix-convert chooses it: --from, else the file's extension, else
  // the phone's notation, else the keypad.
  const NotationRow* from =
      options.from != nullptr
          ? FindNotation(options.from)
          : &InputNotation(nullptr, options.file != nullptr ? options.file : "", phone);
  // A phone's own notation unless another is asked for, as with --phone.
  const NotationRow* to = options.to != nullptr ? FindNotation(options.to)
                          : phone != nullptr    ? FindNotation(phone->notation)
                                                : &DefaultOutputNotation();
  // Null here means an unknown name. A known notation may still lack a reader or a writer, and
  // then cannot serve on that side; the null tests must come first.
  if (from == nullptr || to == nullptr || from->read == nullptr || to->write == nullptr)
    return QUAVIX_ERROR_ARGUMENT;
  // 0 stands for no tempo asked for, so it skips the check and goes to the session as it is.
  if (options.tempo != 0 && !IsTempo(options.tempo)) return QUAVIX_ERROR_ARGUMENT;
  // Other values must be refused here, because the session setup below takes whatever is not
  // QUAVIX_FIT_SHIFT as folding.
  if (options.fit != QUAVIX_FIT_FOLD && options.fit != QUAVIX_FIT_SHIFT)
    return QUAVIX_ERROR_ARGUMENT;
  // Track and channel may be 0 as well as a number up to 65535 or 16. Bounding the voice here is
  // what lets it be cast to MidiVoice below.
  if (options.midi_track < 0 || options.midi_track > 65535 || options.midi_channel < 0 ||
      options.midi_channel > 16 || options.midi_voice < QUAVIX_VOICE_HIGHEST ||
      options.midi_voice > QUAVIX_VOICE_LATEST)
    return QUAVIX_ERROR_ARGUMENT;

  // A keypad melody as the window holds it, and as quavix-convert reads it
  // (cli/stream.cc): its first characters, every line break CR LF, in
  // UTF-8, the library's encoding whatever the locale.
  WindowText window(TextEncoding::kUtf8, true);
  // Measured on the caller's bytes; for a notation read through the window, the window's own count
  // replaces it.
  std::uint64_t length = WholeLength(input);
  // A `max_input` of 0 marks the notation that is read as the window holds it. From here on
  // `input` is the window's text, which the session, the columns and the line count below all use,
  // so `window` has to outlive this block.
  if (from->max_input == 0) {
    window.Add(input.data(), input.size());
    window.Finish();
    input = window.text();
    length = window.length();
  }

  // As quavix-convert asks the session (cli/main.cc).
  SessionOptions session;
  session.tempo = options.tempo;
  if (options.name != nullptr) session.name = options.name;
  if (options.file != nullptr) session.file = options.file;
  session.length = length;
  session.semitones = options.transpose;
  session.octaves = options.fit == QUAVIX_FIT_SHIFT ? OctaveFit::kShift : OctaveFit::kFold;
  session.phone = phone;
  session.midi.track = options.midi_track;
  session.midi.channel = options.midi_channel;
  session.midi.voice = static_cast<MidiVoice>(options.midi_voice);
  SessionResult session_result = RunSession(input, *from, *to, session);

  auto* result = new quavix_result;
  result->output = std::move(session_result.output);
  result->name = std::move(session_result.tune.name);
  result->tempo = session_result.tune.tempo;
  const Words words(options.language);
  const std::string input_name =
      options.file != nullptr ? options.file : words.Translate("standard input");
  // `data`, `errors` and `result->held` grow in step, one entry an outcome, because the last loop
  // matches them by index.
  std::vector<Data> data;
  std::vector<bool> errors;
  // `length` is the window's count, which can exceed what its text keeps: 350 characters give a
  // warning with the numbers 350 and 299.
  if (from->max_input == 0 && length > kMelodyMaxChars) {
    // quavix-convert's warning as the melody is read, before the session's.
    Data& cut = data.emplace_back();
    cut.kind = QUAVIX_OUTCOME_INPUT_CUT;
    cut.line = 1 + static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    cut.numbers = Of(length, kMelodyMaxChars);
    // A cut melody is a warning, so the status can still be QUAVIX_OK.
    errors.push_back(false);
    result->held.push_back(
        {{}, {}, CutWords(input_name.c_str(), cut.line, length, words), cut.numbers});
  }
  for (const Outcome& outcome : session_result.outcomes) {
    Data& what = data.emplace_back(DataOf(outcome, input));
    bool error = false;
    // OutcomeWords gives the message and, through its last argument, whether the outcome is an
    // error.
    std::string message = OutcomeWords(outcome, input_name.c_str(), input, words, &error);
    errors.push_back(error);
    // Only the strings and numbers move out of `what`; its kind and position are still read from
    // `data` after linking.
    result->held.push_back({std::move(what.token), std::move(what.reason), std::move(message),
                            std::move(what.numbers)});
  }
  // Must follow the last push to `held` and precede the loop, which writes into the entries that
  // Link creates.
  Link(result);
  for (std::size_t i = 0; i < data.size(); ++i) {
    quavix_outcome& outcome = result->outcomes[i];
    outcome.kind = data[i].kind;
    outcome.error = errors[i];
    outcome.line = data[i].line;
    outcome.column = data[i].column;
    outcome.offset = data[i].offset;
  }
  *out = result;
  // Reading is tested first, so an input that could not be read is reported as that, whatever
  // became of the writing.
  if (!session_result.read) return QUAVIX_ERROR_READ;
  if (!session_result.written) return QUAVIX_ERROR_WRITE;
  return QUAVIX_OK;
}

// The table of notations, NUL-terminated, made once.
struct NotationTable {
  std::vector<std::string> strings;
  std::vector<quavix_notation> rows;
  // All strings are stored before a row takes a pointer to one. Building both in a single pass
  // would depend on `strings` not reallocating.
  NotationTable() {
    const auto notations = Notations();
    strings.reserve(5 * notations.size());
    for (const NotationRow& row : notations) {
      // Five texts a notation, in the order in which the rows pick them up as s[0] to s[4]; the
      // factor 5 appears again in the reservation and the index.
      for (std::string_view text : {row.name, row.title, row.summary, row.extensions, row.profile})
        strings.emplace_back(text);
    }
    for (std::size_t i = 0; i < notations.size(); ++i) {
      const NotationRow& row = notations[i];
      // The notation at index 2 has its texts at 10 to 14.
      const std::string* s = &strings[5 * i];
      // The values are matched by position, so their order has to follow the fields of
      // quavix_notation.
      rows.push_back({s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str(),
                      row.read != nullptr, row.write != nullptr, row.binary, row.has_tempo,
                      row.max_input, row.max_output});
    }
  }
};

const NotationTable& TheNotations() {
  // Built at the first call, with concurrent first calls waiting for it. If the constructor
  // throws, the next call tries again.
  static const NotationTable table;
  return table;
}

// The table of phones, NUL-terminated, made once.
struct PhoneTable {
  std::vector<std::string> strings;
  std::vector<quavix_phone> rows;
  PhoneTable() {
    const auto profiles = Profiles();
    // Has to equal the number of texts listed in the loop below, or the rows of later phones would
    // point at another phone's strings.
    constexpr std::size_t kStrings = 9;
    strings.reserve(kStrings * profiles.size());
    for (const Profile& p : profiles) {
      for (std::string_view text :
           {p.name, p.title, p.notation, p.size_source.where, p.length_source.where,
            p.octave_source.where, p.tempo_source.where, p.name_source.where, std::string_view()})
        strings.emplace_back(text);
    }
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      const Profile& p = profiles[i];
      // The phone at index 1 starts at string 9, right after the nine of phone 0.
      const std::string* s = &strings[kStrings * i];
      quavix_phone row{};
      row.name = s[0].c_str();
      row.title = s[1].c_str();
      row.notation = s[2].c_str();
      row.max_notes = p.max_notes;
      row.max_chars = p.max_chars;
      row.max_bytes = p.max_bytes;
      row.size_source = s[3].c_str();
      row.lengths = p.lengths;
      row.max_dots = p.max_dots;
      row.triplets = p.triplets;
      row.length_source = s[4].c_str();
      row.min_octave = p.min_octave;
      row.max_octave = p.max_octave;
      row.octave_source = s[5].c_str();
      // The steps are not copied into this table, so their storage must last as long as the table;
      // a phone without steps gets null and a count of 0.
      row.tempo_steps = p.tempo_steps.empty() ? nullptr : p.tempo_steps.data();
      row.tempo_step_count = p.tempo_steps.size();
      row.min_tempo = p.min_tempo;
      row.max_tempo = p.max_tempo;
      row.tempo_source = s[6].c_str();
      row.max_name = p.max_name;
      row.name_source = s[7].c_str();
      rows.push_back(row);
    }
  }
};

const PhoneTable& ThePhones() {
  static const PhoneTable table;
  return table;
}

// Runs `body`, which returns a status; QUAVIX_ERROR_MEMORY when it throws.
template <typename Body>
int Guarded(quavix_result** result, Body&& body) {
  // Without a place to store a result there is nothing to clear or fill, so this is refused before
  // the first write.
  if (result == nullptr) return QUAVIX_ERROR_ARGUMENT;
  *result = nullptr;
  // An exception must not cross into C callers. Whatever is thrown, not just a failed allocation,
  // becomes QUAVIX_ERROR_MEMORY.
  try {
    return body();
  } catch (...) {
    // Frees a result that `body` had already stored; when it is still null, delete does nothing.
    delete *result;
    *result = nullptr;
    return QUAVIX_ERROR_MEMORY;
  }
}

}  // namespace
}  // namespace quavix::library

extern "C" {

const char* quavix_version(void) {
  return QUAVIX_VERSION;
}

int quavix_convert(const void* input, size_t size, const quavix_options* options,
                   quavix_result** result) {
  return quavix::library::Guarded(result, [&] {
    // Null input is accepted with size 0 and read as an empty text. The cast gives the lambda's
    // returns one type, int, as its return type is deduced.
    if (input == nullptr && size != 0) return static_cast<int>(QUAVIX_ERROR_ARGUMENT);
    // Null options act like a structure the caller has zeroed.
    const quavix_options defaults{};
    return quavix::library::Convert(
        std::string_view(static_cast<const char*>(input), input != nullptr ? size : 0),
        options != nullptr ? *options : defaults, result);
  });
}

int quavix_convert_keypad(const void* keys, size_t size, quavix_result** result) {
  return quavix::library::Guarded(result, [&] {
    if (keys == nullptr && size != 0) return static_cast<int>(QUAVIX_ERROR_ARGUMENT);
    // Stored in `*result` before the conversion, so that Guarded can free it if a later step
    // throws.
    auto* converted = new quavix_result;
    *result = converted;
    // What ConvertMelody writes, without its storage shared by every
    // caller.
    char text[quavix::kConvertMelodyCapacity];
    const std::size_t length = quavix::ConvertMelodyInto(
        std::string_view(static_cast<const char*>(keys), keys != nullptr ? size : 0), text);
    // The length returned decides how much is copied, so the buffer needs no NUL. Outcomes stay
    // empty: a keypad text without notes still gives QUAVIX_OK, with an empty output.
    converted->output.assign(text, length);
    return static_cast<int>(QUAVIX_OK);
  });
}

const unsigned char* quavix_result_output(const quavix_result* result, size_t* size) {
  if (result == nullptr) {
    if (size != nullptr) *size = 0;
    return nullptr;
  }
  if (size != nullptr) *size = result->output.size();
  // The string adds a NUL after the output that `size` does not count. The pointer belongs to the
  // result and ends with it.
  return reinterpret_cast<const unsigned char*>(result->output.c_str());
}

size_t quavix_result_outcome_count(const quavix_result* result) {
  return result != nullptr ? result->outcomes.size() : 0;
}

const quavix_outcome* quavix_result_outcome(const quavix_result* result, size_t index) {
  // An index equal to the count is already outside and gives null, so a caller may loop until
  // null.
  if (result == nullptr || index >= result->outcomes.size()) return nullptr;
  return &result->outcomes[index];
}

const char* quavix_result_name(const quavix_result* result) {
  return result != nullptr ? result->name.c_str() : nullptr;
}

int quavix_result_tempo(const quavix_result* result) {
  return result != nullptr ? result->tempo : 0;
}

void quavix_result_free(quavix_result* result) {
  // Also ends the output, name and outcome pointers handed out from this result. Null is accepted,
  // so a caller can free after an argument error too.
  delete result;
}

const char* quavix_strerror(int status, const char* language) {
  const quavix::library::Words words(language);
  switch (status) {
    case QUAVIX_OK:
      return _("converted");
    case QUAVIX_ERROR_READ:
      return _("the input could not be read in its notation");
    case QUAVIX_ERROR_WRITE:
      return _("the output notation cannot hold the melody: nothing written");
    case QUAVIX_ERROR_ARGUMENT:
      return _("an argument is not valid (a notation, a phone, a tempo or a MIDI choice)");
    case QUAVIX_ERROR_MEMORY:
      return _("out of memory");
    default:
      return _("unknown status");
  }
}

size_t quavix_notation_count(void) {
  try {
    return quavix::library::TheNotations().rows.size();
  } catch (...) {
    // A table that could not be built counts as empty here; a later call attempts it again.
    return 0;
  }
}

const quavix_notation* quavix_notation_at(size_t index) {
  try {
    const auto& rows = quavix::library::TheNotations().rows;
    // The row lives in a static table, so the caller does not free it and may keep the pointer
    // while the program runs.
    return index < rows.size() ? &rows[index] : nullptr;
  } catch (...) {
    return nullptr;
  }
}

size_t quavix_phone_count(void) {
  try {
    return quavix::library::ThePhones().rows.size();
  } catch (...) {
    return 0;
  }
}

const quavix_phone* quavix_phone_at(size_t index) {
  try {
    const auto& rows = quavix::library::ThePhones().rows;
    // As with the notations, a row stays valid without being freed, and null means an index past
    // the end or a table that could not be built.
    return index < rows.size() ? &rows[index] : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"

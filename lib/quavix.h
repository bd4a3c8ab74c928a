/* libquavix: ringtone melodies converted from one notation to another, as
 * quavix-convert converts them, for programs in C and any language that
 * calls C.
 *
 * A conversion takes the bytes of one melody and gives a result: an opaque
 * handle that holds the melody in the output notation and what happened on
 * the way (the outcomes), as data and as words in the caller's language.
 * Everything a result points to is owned by the library and freed by
 * quavix_result_free(). The library keeps no global state, never prints,
 * and never reads or changes the process's locale: every function may be
 * called from several threads at once. */
#ifndef QUAVIX_H
#define QUAVIX_H

#include <stddef.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(QUAVIX_BUILDING)
#define QUAVIX_API __declspec(dllexport)
#elif defined(QUAVIX_STATIC)
#define QUAVIX_API
#else
#define QUAVIX_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define QUAVIX_API __attribute__((visibility("default")))
#else
#define QUAVIX_API
#endif

/* A result that the caller must look at, or at least free. */
#if defined(__GNUC__)
#define QUAVIX_WARN_UNUSED_RESULT __attribute__((warn_unused_result))
#else
#define QUAVIX_WARN_UNUSED_RESULT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library, "1.0". */
QUAVIX_API const char* quavix_version(void);

/* What a function returns: QUAVIX_OK, or one of the negative codes. */
enum quavix_status {
  QUAVIX_OK = 0,
  /* The input could not be read in its notation: a QUAVIX_OUTCOME_READ_FAILED,
   * QUAVIX_OUTCOME_INPUT_TOO_LONG or QUAVIX_OUTCOME_MIDI_NO_MELODY outcome
   * says where and why. */
  QUAVIX_ERROR_READ = -1,
  /* The melody was read but the output notation cannot hold it
   * (QUAVIX_OUTCOME_WRITE_FAILED): the output is empty. */
  QUAVIX_ERROR_WRITE = -2,
  /* An argument is not valid: a notation or a phone that does not exist, a
   * notation that is not read (or not written), a tempo outside 25 to 900,
   * a MIDI track or channel out of range, a null pointer. No result. */
  QUAVIX_ERROR_ARGUMENT = -3,
  /* Memory ran out. No result. */
  QUAVIX_ERROR_MEMORY = -4
};

/* How notes outside the output's octaves come in. */
enum quavix_fit {
  /* Each note alone, into the nearest octave played (the default). */
  QUAVIX_FIT_FOLD = 0,
  /* The whole melody first, by the octaves that bring most of its notes in
   * (quavix-convert --fit=shift). */
  QUAVIX_FIT_SHIFT = 1
};

/* The note of a MIDI file's overlapping notes that the melody keeps. */
enum quavix_midi_voice {
  QUAVIX_VOICE_HIGHEST = 0,
  QUAVIX_VOICE_LOWEST = 1,
  QUAVIX_VOICE_LATEST = 2
};

/* What a conversion is asked for beside the melody. All zero (or NULL)
 * means quavix-convert's defaults: `quavix_options options = {0};`. */
typedef struct quavix_options {
  /* The input's notation and the output's, as --from and --format name
   * them (quavix_notation_at()), in any case. A NULL `from` is chosen as
   * quavix-convert chooses it: the notation of `file`'s extension (.rtttl,
   * .imy, .ott, .mid...), else the one `phone` reads, else "alcatel"; a NULL
   * `to`, the phone's notation, else "sendo". */
  const char* from;
  const char* to;
  /* The phone the melody is made for, as --phone names it
   * (quavix_phone_at()); NULL for none. */
  const char* phone;
  /* The tempo in quarters a minute, 25 to 900; 0 for the melody's own. */
  int tempo;
  /* The melody's name; NULL for its own, or else the name of `file`. */
  const char* name;
  /* The name of the input's file, without its directories: the default
   * name, and how the messages name the input; NULL for none (messages then
   * name it "standard input", as quavix-convert does). */
  const char* file;
  /* Semitones to move the whole melody by (--transpose, and 12 for each
   * --octave). */
  int transpose;
  /* How notes outside the octaves come in: a quavix_fit. */
  int fit;
  /* For a MIDI file: the track (from 1) and the channel (1 to 16) that the
   * melody is taken from, 0 for the first with notes; a quavix_midi_voice. */
  int midi_track;
  int midi_channel;
  int midi_voice;
  /* The language of the messages, as a locale names it ("fr",
   * "fr_FR.UTF-8"); NULL, or a language without a catalogue, for English. */
  const char* language;
} quavix_options;

/* What happened during a conversion, in the order it happened. */
enum quavix_outcome_kind {
  /* The input could not be read: line, column, offset, token; `reason`
   * names why ("rtttl-note", "midi-header"...). An error. */
  QUAVIX_OUTCOME_READ_FAILED = 1,
  /* Longer than its reader takes: numbers {length, max}; `reason` is
   * "bytes" or "characters". An error. */
  QUAVIX_OUTCOME_INPUT_TOO_LONG = 2,
  /* The reader left something out or read it one way of several: `reason`
   * names it ("effects-skipped"...), numbers {count}; for
   * "read-differently", "sharps-before" and "sharps-underscored" line and
   * column of the first note. */
  QUAVIX_OUTCOME_REMARK = 3,
  /* Notes changed to fit the output: numbers {changed, wholes (played
   * shorter), shorts (played longer), dotted, raised, lowered, triplets}. */
  QUAVIX_OUTCOME_FIT_CHANGED = 4,
  /* The melody's own tempo was outside 25 to 900: numbers {own, used}. */
  QUAVIX_OUTCOME_TEMPO_BROUGHT = 5,
  /* The keypad text is longer than the window converts: numbers {chars,
   * max}. */
  QUAVIX_OUTCOME_OUTPUT_TOO_LONG = 6,
  /* No note or rest, and the output notation cannot say so: the output is
   * empty. */
  QUAVIX_OUTCOME_NO_NOTES = 7,
  /* The whole melody moved by octaves (QUAVIX_FIT_SHIFT): numbers
   * {octaves, inside, outside}. */
  QUAVIX_OUTCOME_OCTAVES_SHIFTED = 8,
  /* Notes cut from the end for the phone (`reason` is its name): numbers
   * {dropped, size, max, unit}, unit 0 for notes, 1 for characters, 2 for
   * bytes. */
  QUAVIX_OUTCOME_PHONE_CUT = 9,
  /* The tempo brought to the nearest the phone plays: numbers {own, used}. */
  QUAVIX_OUTCOME_PHONE_TEMPO = 10,
  /* The name cut to what the phone takes: numbers {length, max}. */
  QUAVIX_OUTCOME_PHONE_NAME = 11,
  /* The melody taken out of a MIDI file: numbers {track, channel, left out,
   * overlapped, shortened, moved, long rests, tempo changes}; one message
   * line for each thing left out, cut, moved or not followed (none when
   * nothing was). */
  QUAVIX_OUTCOME_MIDI_TAKEN = 12,
  /* A MIDI file without a melody where it is taken: numbers {track,
   * channel, tracks in the file}; `reason` "no-track", "only-percussion" or
   * "no-notes". An error. */
  QUAVIX_OUTCOME_MIDI_NO_MELODY = 13,
  /* More notes than the output notation holds: numbers {notes}. An error. */
  QUAVIX_OUTCOME_WRITE_FAILED = 14,
  /* The output notation writes only some tempos: numbers {own, used}. */
  QUAVIX_OUTCOME_TEMPO_WRITTEN = 15,
  /* The name asked for or the melody's own (`token`) is written otherwise
   * (`reason`), as the output notation writes names. */
  QUAVIX_OUTCOME_NAME_CHANGED = 16,
  /* A keypad melody longer than the window takes, counted as the window
   * counts it (characters of UTF-8, each line break two): only its first
   * `max` are converted; `line` is where it is cut. Numbers {length, max}. */
  QUAVIX_OUTCOME_INPUT_CUT = 17
};

/* One outcome. Its strings are NUL-terminated and live as long as the
 * result. */
typedef struct quavix_outcome {
  /* A quavix_outcome_kind. */
  int kind;
  /* 1 when it kept the melody from being converted, 0 for a warning. */
  int error;
  /* Where in the input, counted from 1: the line and the column in
   * characters of UTF-8 (0 when not said); the byte, counted from 0. */
  size_t line;
  size_t column;
  size_t offset;
  /* The token the error names (`token_size` bytes): of a text, mostly its
   * bytes as they are at `offset` (a key that is missing, for a Flipper Zero
   * file); of a file of bytes, the byte written out ("0x51") or the number
   * read; "" when none. */
  const char* token;
  size_t token_size;
  /* A word that says more of the kind (see each kind); "" when none. */
  const char* reason;
  /* The numbers of the kind, `number_count` of them. */
  const long long* numbers;
  size_t number_count;
  /* The outcome in words, in the language of quavix_options::language:
   * what quavix-convert says of it, without its "quavix-convert: " (and
   * "warning: ") prefix; several lines are parted by '\n', with none at the
   * end. */
  const char* message;
} quavix_outcome;

/* The result of a conversion: an opaque handle. */
typedef struct quavix_result quavix_result;

/* Converts the `size` bytes of `input` as `options` asks (NULL: every
 * default), as quavix-convert converts one melody: a keypad melody as the
 * window holds it, its first 299 characters (QUAVIX_OUTCOME_INPUT_CUT).
 * Returns QUAVIX_OK, or
 * QUAVIX_ERROR_READ or QUAVIX_ERROR_WRITE with a result that says why; or
 * QUAVIX_ERROR_ARGUMENT or QUAVIX_ERROR_MEMORY, and *result set to NULL.
 * Whenever *result is set it must be freed with quavix_result_free(). */
QUAVIX_API QUAVIX_WARN_UNUSED_RESULT int quavix_convert(const void* input, size_t size,
                                                        const quavix_options* options,
                                                        quavix_result** result);

/* The keypad conversion of the window itself: what "Générer" writes in the
 * lower box for the `size` bytes of `keys` (Alcatel 302/304 keys), byte for
 * byte: each token closed by one space, only the first 299 characters
 * converted. Always QUAVIX_OK (or QUAVIX_ERROR_ARGUMENT, or
 * QUAVIX_ERROR_MEMORY); the result has no outcome. */
QUAVIX_API QUAVIX_WARN_UNUSED_RESULT int quavix_convert_keypad(const void* keys, size_t size,
                                                               quavix_result** result);

/* The melody in the output notation, `*size` bytes (size may be NULL),
 * with a NUL after them; without quavix-convert's final line break. */
QUAVIX_API const unsigned char* quavix_result_output(const quavix_result* result, size_t* size);

/* How many outcomes the result holds, and the one at `index` (NULL past
 * the last). */
QUAVIX_API size_t quavix_result_outcome_count(const quavix_result* result);
QUAVIX_API const quavix_outcome* quavix_result_outcome(const quavix_result* result, size_t index);

/* The name and the tempo the melody was written with (for the notations
 * without them, those it would have). */
QUAVIX_API const char* quavix_result_name(const quavix_result* result);
QUAVIX_API int quavix_result_tempo(const quavix_result* result);

/* Frees the result and everything it points to; NULL is allowed. */
QUAVIX_API void quavix_result_free(quavix_result* result);

/* What a status means, in the language `language` (as in quavix_options). */
QUAVIX_API const char* quavix_strerror(int status, const char* language);

/* One notation. */
typedef struct quavix_notation {
  /* The name --from and --format take, and its title in English. */
  const char* name;
  const char* title;
  /* What it is, in a few English words. */
  const char* summary;
  /* Its file name extensions, most usual first, parted by spaces. */
  const char* extensions;
  /* The phone whose limits are those of the notation itself; "" for none. */
  const char* profile;
  /* Whether quavix_convert() reads it and writes it. */
  int reads;
  int writes;
  /* Whether it is bytes rather than text. */
  int binary;
  /* Whether it writes a tempo (and a name). */
  int has_tempo;
  /* The most bytes (characters for a text) of one melody that are read, 0
   * when the reader takes only what it needs; the most characters that its
   * player reads of a text written in it, 0 for no limit. */
  size_t max_input;
  size_t max_output;
} quavix_notation;

/* How many notations there are, and the one at `index` (NULL past the
 * last), the default input notation first. The table is the library's, for
 * as long as it is loaded. */
QUAVIX_API size_t quavix_notation_count(void);
QUAVIX_API const quavix_notation* quavix_notation_at(size_t index);

/* One phone or player, and its limits: 0 where nothing is known. Each
 * `*_source` names the document a group of numbers comes from ("" when
 * none does: the number then sets no limit). */
typedef struct quavix_phone {
  /* The name --phone takes; what it is, in a few English words; the
   * notation it reads. */
  const char* name;
  const char* title;
  const char* notation;
  /* How much it takes: notes (a rest counts as a note), characters of its
   * text, bytes of its text or message. */
  int max_notes;
  int max_chars;
  int max_bytes;
  const char* size_source;
  /* The lengths it plays, bit n for a whole note divided by 2^n; the most
   * dots; whether it plays triplets. */
  unsigned lengths;
  int max_dots;
  int triplets;
  const char* length_source;
  /* Its octaves, counted as notes are (RTTTL's octave 5 is 2). */
  int min_octave;
  int max_octave;
  const char* octave_source;
  /* Its tempos: `tempo_steps` (tempo_step_count of them) when it plays only
   * those, otherwise min_tempo to max_tempo. */
  const int* tempo_steps;
  size_t tempo_step_count;
  int min_tempo;
  int max_tempo;
  const char* tempo_source;
  /* The longest name it takes, in characters. */
  int max_name;
  const char* name_source;
} quavix_phone;

/* How many phones there are, and the one at `index` (NULL past the last),
 * in the order quavix-convert --help lists them. */
QUAVIX_API size_t quavix_phone_count(void);
QUAVIX_API const quavix_phone* quavix_phone_at(size_t index);

#ifdef __cplusplus
}
#endif

#endif /* QUAVIX_H */

// The table of the notations that melodies are read from and written in:
// the one place that names them, says what each reads and writes, its file
// extensions and its limits. The command line's --from and --format, its
// help, its completion and manual pages, and the web page's choices all come
// from it. A new notation is a reader, a writer and a row.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "notation/fit.h"
#include "notation/note.h"
#include "notation/profile.h"
#include "notation/text_error.h"

namespace quavix {

// Reads a tune out of a text (or the bytes of a file).
using NotationReader = TuneRead (*)(std::string_view input);

// Writes a tune, brought first to what the notation writes.
using NotationWriter = std::string (*)(const Tune& tune);

// One notation.
struct NotationRow {
  // The name --from and --format take.
  std::string_view name;
  // Its name as a list of choices shows it, in English ("Sendo (melody
  // editor)").
  std::string_view title;
  // What it is, in a few English words.
  std::string_view summary;
  // Its file name extensions, most usual first, separated by spaces.
  std::string_view extensions;
  // The profile (notation/profile.h) whose limits are those of the
  // notation itself; empty when it has none.
  std::string_view profile;
  // Its reader and writer; nullptr for a notation that is only read, or
  // only written.
  NotationReader read = nullptr;
  NotationWriter write = nullptr;
  // The most characters of one melody that the reader is given; 0 when the
  // reader itself takes only what it needs (the keypad's window).
  std::size_t max_input = 0;
  // The most characters of a text written in it that the player reads; 0
  // for no limit.
  std::size_t max_output = 0;
  // The name it writes for the name `wanted` (UTF-8): the characters it
  // holds, each Latin letter it lacks as its base letter, cut to its length;
  // empty when nothing is left. nullptr for a notation that writes no name.
  std::string (*written_name)(std::string_view wanted) = nullptr;
  // Whether the notation writes a tempo.
  bool has_tempo = false;
  // Whether it has no way of writing a melody without notes.
  bool needs_notes = false;
  // The tempo it writes for `bpm` when it writes only some tempos (the
  // ringing tone's 32 steps); nullptr when it writes any from kMinTempo to
  // kMaxTempo, or none.
  int (*written_tempo)(int bpm) = nullptr;
  // A writer that takes the pin of the buzzer it plays on (--pin); nullptr
  // for a notation without one.
  std::string (*write_for_pin)(const Tune& tune, int pin) = nullptr;
  // Whether it is read from the bytes of a whole file, not from a text:
  // never one melody a line, and a file to pick, not a text to type; and
  // written as bytes, without a line break, one melody at a time.
  bool binary = false;
  // Whether one melody takes several lines of its own (iMelody, a sketch):
  // read from a whole input, never one melody a line; written one melody an
  // output, never one for each line or each of several inputs.
  bool several_lines = false;
  // What a melody written in it is brought to (melody/fit.h's FitTargetFor):
  // what it writes; whatever the note model holds for a notation that is
  // only read.
  FitTarget fit = {};
};

// Every notation, the default input notation (the keypad) first.
std::span<const NotationRow> Notations();

// The notation called `name`, upper and lower case alike ("RTTTL");
// nullptr when there is none.
const NotationRow* FindNotation(std::string_view name);

// Whether the file name `path` ends in one of `row`'s extensions, upper and
// lower case alike (".RTTTL").
bool HasExtension(const NotationRow& row, std::string_view path);

// The notation that the input `path` ("-" or empty for standard input) is
// read in, the one choice of every front end: `from` (--from) when given;
// else the notation read that alone has the extension of `path` (".rtttl",
// ".imy", ".ott", ".mid"; ".txt", which several have, names none); else the
// notation that `phone` reads; else the default, the keypad, whose reader
// then says of a text that plainly is another notation which one it is.
const NotationRow& InputNotation(const NotationRow* from, std::string_view path,
                                 const Profile* phone);

// The default notations of the command line: what it reads, what it writes.
const NotationRow& DefaultInputNotation();
const NotationRow& DefaultOutputNotation();

// The name a melody is written under in `to`: `wanted` (UTF-8) as
// to.written_name writes it (RTTTL's way for a notation that writes no
// name, for the sound files); when nothing is left of it, the name of the
// file `file` without its directories and extension, written so; when
// nothing is left of that either, "quavix".
std::string NameWrittenIn(const NotationRow& to, std::string_view wanted, std::string_view file);

// The longest melody that a reader of a whole text is given: far more than
// any phone melody, so that memory stays bounded whatever the input.
constexpr std::size_t kImportMaxChars = 1 << 20;

}  // namespace quavix

// The warning that a melody read as Alcatel keypad keys, the notation read
// when --from is not given, plainly is written in another notation.
#pragma once

#include <cstdint>
#include <string_view>

#include "cli/stream.h"

namespace quavix {

// Warns, naming `input` and `line`, when `text` plainly is in another
// notation than the keypad's (notation/guess.h): which one it looks like
// and which --from reads it. `cut` tells that `text` is only the start of
// the melody. Returns whether it warned.
bool WarnIfOtherNotation(const char* input, std::uint64_t line, std::string_view text, bool cut);

// WarnIfOtherNotation for the first melody of an input that is not blank,
// and for no other.
class NotationWatch {
 public:
  // `input` is how messages name the input; nullptr checks nothing.
  explicit NotationWatch(const char* input) : input_(input) {}
  // A melody as ReadMelodies hands it, its text cut after kMelodyMaxChars
  // characters at most.
  void Check(const Melody& melody);
  // Whole lines of a block as ReadMelodies hands them, the first on line
  // `first_line`.
  void CheckLines(std::string_view lines, std::uint64_t first_line);

 private:
  // Checks `text` unless it is blank.
  void CheckText(std::string_view text, std::uint64_t line, bool cut);

  const char* input_;  // nullptr once checked
};

}  // namespace quavix

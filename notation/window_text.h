// An input's text as the window's upper box would hold it once pasted: one
// cell for each character of the input's encoding, every line break CR LF.
// What quavix-convert and libquavix convert of a keypad melody is the first
// kMelodyMaxChars of these cells, so that they count and cut it as the
// window does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string_view>

#include "converter/melody.h"

namespace quavix {

// How the bytes of an input make characters.
enum class TextEncoding {
  kUtf8,        // UTF-8; each byte that is not part of a valid sequence is a character
  kSingleByte,  // every byte is a character
  kLocale,  // the multibyte character set of the locale (mbrtowc); each invalid byte is a character
};

// Builds the window's text of one melody from its bytes, given in any number
// of pieces: its first kMelodyMaxChars characters, each one byte (a character
// of several bytes becomes one byte of 0x80 or more, which like the window's
// accented letters starts no token and marks nothing), and its full length
// in characters.
class WindowText {
 public:
  // With `whole_input`, LF is a line break worth the window's two characters
  // CR LF (a CR LF as well), and one line break at the very end ends the
  // text without being part of it. Otherwise CR and LF are plain characters.
  WindowText(TextEncoding encoding, bool whole_input);

  // Adds the next bytes.
  void Add(const char* bytes, std::size_t size);
  // Ends the text: what is left of an unfinished character or a line break.
  void Finish();
  // Starts a new melody.
  void Clear();

  // The cells, at most kMelodyMaxChars.
  std::string_view text() const { return {text_, kept_}; }
  // The length in characters.
  std::uint64_t length() const { return length_; }
  // How many of the bytes added made the cells, when a line break is a plain
  // character: the bytes that a converter reading the input's own bytes
  // takes in, for the same result in an encoding whose ASCII bytes are
  // always ASCII characters (UTF-8 and single-byte ones).
  std::uint64_t kept_bytes() const { return kept_bytes_; }
  // Where the character of the cell `i` (below text().size()) starts, in
  // bytes of what was added: both cells of a line break start at its first
  // byte (a CR LF's CR).
  std::uint64_t start(std::size_t i) const { return starts_[i]; }
  // True when nothing was added since the last Clear().
  bool empty() const { return offset_ == 0; }

 private:
  void AddByte(unsigned char byte);
  // Adds the character `cell` that starts at the byte `start`.
  void AddChar(unsigned char cell, std::uint64_t start);
  void AddCell(unsigned char cell, std::uint64_t start);
  void FlushInvalid();

  TextEncoding encoding_;
  bool whole_input_;
  char text_[kMelodyMaxChars];
  std::uint64_t starts_[kMelodyMaxChars];
  std::size_t kept_ = 0;
  std::uint64_t length_ = 0;
  // The bytes added so far, where the character being added ends, and where
  // the last kept cell's character ends.
  std::uint64_t offset_ = 0;
  std::uint64_t cell_end_ = 0;
  std::uint64_t kept_bytes_ = 0;
  // A character under way: its bytes so far, and for UTF-8 how many more it
  // needs.
  static constexpr int kMaxPending = 8;
  unsigned char pending_[kMaxPending] = {};
  int pending_size_ = 0;
  int needed_ = 0;
  std::mbstate_t state_ = {};
  // A CR, or a line break, whose meaning the next byte tells.
  enum class Held { kNothing, kCr, kBreak } held_ = Held::kNothing;
  // Where the held CR or line break starts.
  std::uint64_t held_start_ = 0;
};

}  // namespace quavix

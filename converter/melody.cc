#include "melody.h"

#include <array>
#include <cstdint>
#include <cstring>

char InputArea[kInputAreaCells];

// A pass works in two steps. First every cell is looked at, 16 at a time, as
// if a token started there: how many cells that token would consume and
// which form it would have (ReadTokens). Then the scan walks from cell 0,
// jumping over what each token consumes, and writes the text of each form it
// lands on. The result is the one of a scan that looks at one cell at a time:
// only the walk depends on where the previous token ended, and it takes one
// table look-up per token.

namespace {

// The marks of a token.
constexpr unsigned kSharp = 8, kHigh = 16, kEight = 32, kDoubleEight = 64;

// A token form: the digit plus the marks. Cells that start no token have
// the form kNoToken.
constexpr unsigned kNoToken = 128;

// The text of a form, with its length in the last byte, so that one
// eight-byte copy writes any token.
struct TokenText {
  char text[7];
  unsigned char length;
};

// Keypad digit 1 to 7 to the letter of its note.
constexpr char NoteLetter(int note) {
  return "cdefgab"[note - 1];
}

// "4" with no "8" mark, "2" after a single "8", "8" after two.
constexpr char DurationDigit(unsigned marks) {
  return marks & kDoubleEight ? '8' : marks & kEight ? '2' : '4';
}

// The note token of digit `note` with `marks`: duration, "#" when sharp,
// letter, octave, space.
constexpr TokenText TranslateNote(int note, unsigned marks) {
  TokenText token{};
  int n = 0;
  token.text[n++] = DurationDigit(marks);
  if (marks & kSharp) token.text[n++] = '#';
  token.text[n++] = NoteLetter(note);
  token.text[n++] = marks & kHigh ? '3' : '2';
  token.text[n++] = ' ';
  token.length = static_cast<unsigned char>(n);
  return token;
}

// The rest token: duration, "-", space.
constexpr TokenText TranslateRest(unsigned marks) {
  return {{DurationDigit(marks), '-', ' '}, 3};
}

constexpr std::array<TokenText, kNoToken + 1> kTokenTexts = [] {
  std::array<TokenText, kNoToken + 1> table{};
  for (unsigned marks = 0; marks < kNoToken; marks += 8) {
    table[marks] = TranslateRest(marks);
    for (int note = 1; note <= 7; ++note) table[marks + note] = TranslateNote(note, marks);
  }
  return table;  // table[kNoToken] is empty
}();

// Sixteen cells. Signed, so that every byte of 0x80 and above is below "0".
using Block = signed char __attribute__((vector_size(16)));
constexpr std::size_t kBlockCells = sizeof(Block);

// A token looks at most four cells past its digit. The blocks whose
// look-ahead would reach past the InputArea read a copy of its last cells
// followed by NUL cells instead.
constexpr std::size_t kLookAhead = 4;
constexpr std::size_t kScanCells = (kInputAreaCells + kBlockCells - 1) / kBlockCells * kBlockCells;
constexpr std::size_t kTailStart = (kInputAreaCells - kLookAhead) / kBlockCells * kBlockCells;
char tail_cells[kScanCells - kTailStart + kLookAhead + kBlockCells];

// For every cell, as if a token started there: how far the scan moves on
// (2 to 5 past a token, 1 past any other cell) and the form.
unsigned char advance[kScanCells];
unsigned char form[kScanCells];

// The converted text of the latest pass, NUL-terminated, with room for the
// eight-byte copy of the last token.
char OutputArea[kConvertedMaxChars + sizeof(TokenText)];

void Load(Block& block, const char* cells) {
  std::memcpy(&block, cells, sizeof block);
}

// Copies the `length` characters of `text` into the InputArea in pieces of
// fixed size (the last two may overlap), quicker than a copy of any size
// for melodies this short.
void FillInputArea(const char* text, std::size_t length) {
  char* cells = InputArea;
  if (length >= kBlockCells) {
    for (std::size_t p = 0; p + kBlockCells < length; p += kBlockCells) {
      std::memcpy(cells + p, text + p, kBlockCells);
    }
    std::memcpy(cells + length - kBlockCells, text + length - kBlockCells, kBlockCells);
  } else if (length >= 8) {
    std::memcpy(cells, text, 8);
    std::memcpy(cells + length - 8, text + length - 8, 8);
  } else if (length >= 4) {
    std::memcpy(cells, text, 4);
    std::memcpy(cells + length - 4, text + length - 4, 4);
  } else {
    for (std::size_t p = 0; p < length; ++p) cells[p] = text[p];
  }
}

// Sets the first `length` cells back to NUL, whole blocks at a time: the
// cells after them hold NUL already.
void ClearInputArea(std::size_t length) {
  const Block zero = {};
  std::size_t p = 0;
  for (; p < length && p + kBlockCells <= kInputAreaCells; p += kBlockCells) {
    std::memcpy(InputArea + p, &zero, sizeof zero);
  }
  if (p < length) std::memset(InputArea + p, 0, kInputAreaCells - p);
}

// Fills `advance` and `form` for the cells 0 to count - 1 (and a few more).
void ReadTokens(std::size_t count) {
  if (count > kTailStart) {
    std::memcpy(tail_cells, InputArea + kTailStart, kInputAreaCells - kTailStart);
  }
  for (std::size_t p = 0; p < count; p += kBlockCells) {
    const char* cells = p < kTailStart ? InputArea + p : tail_cells + (p - kTailStart);
    Block c0, c1, c2, c3, c4;
    Load(c0, cells);
    Load(c1, cells + 1);
    Load(c2, cells + 2);
    Load(c3, cells + 3);
    Load(c4, cells + 4);
    // All ones in each lane where the condition holds, zero elsewhere.
    const Block note = (c0 > '0') & (c0 < '8');
    const Block token = note | (c0 == '0');
    // The marks of a note are read in the order "#", "*", "8"; a rest
    // takes only the "8" marks. Each mark excludes the others at its cell,
    // so "*" after "#", and "8" after the marks before it, need no more
    // test than the cell's own.
    const Block sharp = note & (c1 == '#');
    const Block high = note & ((c1 == '*') | (sharp & (c2 == '*')));
    const Block one_mark = sharp | high, two_marks = sharp & high;
    const Block e1 = c1 == '8', e2 = c2 == '8', e3 = c3 == '8', e4 = c4 == '8';
    const Block eight = token & (e1 | (one_mark & e2) | (two_marks & e3));
    // Only used for tokens, so not masked.
    const Block twice = (e1 & e2) | (one_mark & e2 & e3) | (two_marks & e3 & e4);
    // The cell that ends the token; the lanes are -1 where true.
    const Block step = 1 - token - sharp - high - eight;
    const Block marks =
        (sharp & kSharp) | (high & kHigh) | (eight & kEight) | (twice & kDoubleEight);
    const Block kind = (token & ((c0 & 7) | marks)) | (~token & -static_cast<int>(kNoToken));
    std::memcpy(advance + p, &step, sizeof step);
    std::memcpy(form + p, &kind, sizeof kind);
  }
}

}  // namespace

std::string_view ConvertMelody(std::string_view text) {
  const std::size_t length = text.size() < kMelodyMaxChars ? text.size() : kMelodyMaxChars;
  FillInputArea(text.data(), length);

  // Every cell past the text holds NUL, which starts no token, so the scan
  // can stop after the first of them: cell `length` is always NUL, and no
  // token reads past it.
  const std::size_t end = length + 1;
  ReadTokens(end);
  char* out = OutputArea;
  // The walk follows a pointer into `advance`: each step waits on one load.
  for (const unsigned char* step = advance; step < advance + end; step += *step) {
    const TokenText& token = kTokenTexts[form[step - advance]];
    std::memcpy(out, &token, sizeof token);
    out += token.length;
  }

  // Only the text's cells were written; the others have held NUL all along.
  ClearInputArea(length);
  *out = '\0';
  return {OutputArea, static_cast<std::size_t>(out - OutputArea)};
}

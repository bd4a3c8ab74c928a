#include "notation/window_text.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace quavix {

namespace {

// The cell that stands for a character of several bytes.
constexpr unsigned char kWideCell = 0x80;

// The range of the first continuation byte after `lead`, as UTF-8 allows it
// (no overlong form, no surrogate, nothing past U+10FFFF).
bool FirstContinuationFits(unsigned char lead, unsigned char byte) {
  switch (lead) {
    case 0xE0:
      return byte >= 0xA0 && byte <= 0xBF;
    case 0xED:
      return byte >= 0x80 && byte <= 0x9F;
    case 0xF0:
      return byte >= 0x90 && byte <= 0xBF;
    case 0xF4:
      return byte >= 0x80 && byte <= 0x8F;
    default:
      return byte >= 0x80 && byte <= 0xBF;
  }
}

}  // namespace

WindowText::WindowText(TextEncoding encoding, bool whole_input)
    : encoding_(encoding), whole_input_(whole_input) {}

void WindowText::Clear() {
  kept_ = 0;
  length_ = 0;
  offset_ = cell_end_ = kept_bytes_ = 0;
  pending_size_ = 0;
  needed_ = 0;
  state_ = {};
  held_ = Held::kNothing;
}

void WindowText::AddCell(unsigned char cell, std::uint64_t start) {
  if (kept_ < kMelodyMaxChars) {
    starts_[kept_] = start;
    text_[kept_++] = static_cast<char>(cell);
    kept_bytes_ = cell_end_;
  }
  ++length_;
}

void WindowText::AddChar(unsigned char cell, std::uint64_t start) {
  if (!whole_input_) {
    AddCell(cell, start);
    return;
  }
  if (held_ == Held::kCr) {
    held_ = Held::kNothing;
    if (cell == '\n') {
      // The break starts at its CR.
      held_ = Held::kBreak;
      return;
    }
    AddCell('\r', held_start_);
  } else if (held_ == Held::kBreak) {
    held_ = Held::kNothing;
    AddCell('\r', held_start_);
    AddCell('\n', held_start_);
  }
  if (cell == '\r') {
    held_ = Held::kCr;
    held_start_ = start;
  } else if (cell == '\n') {
    held_ = Held::kBreak;
    held_start_ = start;
  } else {
    AddCell(cell, start);
  }
}

// The pending bytes are the last ones before offset_, each a character.
void WindowText::FlushInvalid() {
  const std::uint64_t first = offset_ - static_cast<std::uint64_t>(pending_size_);
  for (int i = 0; i < pending_size_; ++i) {
    cell_end_ = first + static_cast<std::uint64_t>(i) + 1;
    AddChar(pending_[i], cell_end_ - 1);
  }
  cell_end_ = offset_ + 1;
  pending_size_ = 0;
  needed_ = 0;
}

// The byte at offset_; a character that it ends ends after it.
void WindowText::AddByte(unsigned char byte) {
  cell_end_ = offset_ + 1;
  switch (encoding_) {
    case TextEncoding::kSingleByte:
      AddChar(byte, offset_);
      return;
    case TextEncoding::kLocale: {
      const char c = static_cast<char>(byte);
      const std::size_t n = std::mbrtowc(nullptr, &c, 1, &state_);
      if (n == static_cast<std::size_t>(-2) && pending_size_ < kMaxPending) {
        pending_[pending_size_++] = byte;
        return;
      }
      if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
        // The bytes before this one are each a character; this one starts
        // afresh, or is a character of its own.
        state_ = {};
        if (pending_size_ > 0) {
          FlushInvalid();
          AddByte(byte);
        } else {
          AddChar(byte, offset_);
        }
        return;
      }
      AddChar(pending_size_ == 0 ? byte : kWideCell,
              offset_ - static_cast<std::uint64_t>(pending_size_));
      pending_size_ = 0;
      return;
    }
    case TextEncoding::kUtf8:
      break;
  }
  if (needed_ > 0) {
    const bool fits = pending_size_ == 1 ? FirstContinuationFits(pending_[0], byte)
                                         : byte >= 0x80 && byte <= 0xBF;
    if (fits) {
      pending_[pending_size_++] = byte;
      if (--needed_ == 0) {
        const auto start = offset_ + 1 - static_cast<std::uint64_t>(pending_size_);
        pending_size_ = 0;
        AddChar(kWideCell, start);
      }
      return;
    }
    FlushInvalid();
  }
  if (byte < 0x80) {
    AddChar(byte, offset_);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    pending_[0] = byte;
    pending_size_ = 1;
    needed_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
  } else {
    AddChar(byte, offset_);
  }
}

void WindowText::Add(const char* bytes, std::size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const auto* const end = p + size;
  while (p < end) {
    // Once the cells are full, plain ASCII only counts, a character a byte.
    if (kept_ == kMelodyMaxChars && needed_ == 0 && pending_size_ == 0 && held_ == Held::kNothing) {
      const auto* run = p;
      // Eight bytes at a time while none is CR, LF or 0x80 and over.
      constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
      for (std::uint64_t word; end - run >= 8; run += 8) {
        std::memcpy(&word, run, 8);
        const std::uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n');
        if (((word | ((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs) != 0) break;
      }
      while (run < end && *run < 0x80 && *run != '\r' && *run != '\n') ++run;
      length_ += static_cast<std::uint64_t>(run - p);
      offset_ += static_cast<std::uint64_t>(run - p);
      p = run;
      if (p == end) break;
    }
    AddByte(*p++);
    ++offset_;
  }
}

void WindowText::Finish() {
  FlushInvalid();
  state_ = {};
  // A CR alone at the end is a character; a line break ends the text.
  if (held_ == Held::kCr) AddCell('\r', held_start_);
  held_ = Held::kNothing;
}

}  // namespace quavix

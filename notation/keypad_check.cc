#include "notation/keypad_check.h"

#include <algorithm>

#include "converter/melody.h"

namespace quavix {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A key that means something somewhere: dropped as a separator, it is lost.
bool IsKey(char c) {
  return (c >= '0' && c <= '7') || c == '#' || c == '*';
}

class Checker {
 public:
  Checker(std::string_view text, std::size_t converted)
      : text_(text), end_(std::min(converted, text.size())) {}

  KeypadCheck Run() {
    std::size_t pos = 0;
    while (pos < end_) {
      const char c = text_[pos];
      if (c >= '0' && c <= '7') {
        pos = Token(pos, c != '0');
      } else if (IsSpace(c)) {
        ++pos;
      } else {
        Skip(pos);
        ++pos;
      }
    }
    if (end_ < text_.size()) {
      check_.findings.push_back(At(KeypadFinding::Kind::kCut, end_, 0));
    }
    return std::move(check_);
  }

 private:
  // The cell at `i` as the converter sees it: NUL past the text.
  char Cell(std::size_t i) const { return i < end_ ? text_[i] : '\0'; }

  // Reads the token whose digit is at `pos`; returns where scanning goes on.
  std::size_t Token(std::size_t pos, bool note) {
    std::size_t i = pos + 1;
    if (note && Cell(i) == '#') ++i;
    if (note && Cell(i) == '*') ++i;
    if (Cell(i) == '8') {
      ++i;
      if (Cell(i) == '8') {
        check_.tokens.push_back({pos, i + 1 - pos});
        return i + 1;
      }
    }
    check_.tokens.push_back({pos, i - pos});
    if (i < end_) Separator(pos, i);
    return i + 1;
  }

  // The separator at `i` of the token at `pos`.
  void Separator(std::size_t pos, std::size_t i) {
    const char c = text_[i];
    if (IsKey(c)) {
      KeypadFinding finding = At(KeypadFinding::Kind::kSwallowed, i, 1);
      finding.after = std::string(text_.substr(pos, i - pos));
      check_.findings.push_back(std::move(finding));
    } else if (!IsSpace(c)) {
      Skip(i);
    }
  }

  // Adds the byte at `i` to the run of skipped characters, or starts one.
  void Skip(std::size_t i) {
    if (!check_.findings.empty()) {
      KeypadFinding& last = check_.findings.back();
      if (last.kind == KeypadFinding::Kind::kSkipped && last.offset + last.token.size() == i) {
        last.token += text_[i];
        return;
      }
    }
    check_.findings.push_back(At(KeypadFinding::Kind::kSkipped, i, 1));
  }

  KeypadFinding At(KeypadFinding::Kind kind, std::size_t offset, std::size_t length) {
    // Lines are counted on from the last finding.
    for (; counted_ < offset; ++counted_) {
      if (text_[counted_] == '\n') {
        ++line_;
        line_start_ = counted_ + 1;
      }
    }
    KeypadFinding finding;
    finding.kind = kind;
    finding.line = line_;
    finding.column = offset - line_start_ + 1;
    finding.offset = offset;
    finding.token = std::string(text_.substr(offset, length));
    return finding;
  }

  std::string_view text_;
  std::size_t end_;
  KeypadCheck check_;
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
  std::size_t line_start_ = 0;
};

}  // namespace

KeypadCheck CheckKeypad(std::string_view text, std::size_t converted) {
  return Checker(text, converted).Run();
}

KeypadCheck CheckKeypad(std::string_view text) {
  return CheckKeypad(text, kMelodyMaxChars);
}

}  // namespace quavix

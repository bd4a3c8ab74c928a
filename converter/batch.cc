#include "converter/batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "converter/internal/classify.h"

namespace quavix {

namespace {

// The conversion works in two steps over a stretch of text. First every
// position is classified on its own, from its byte and the four after it:
// whether a token starts there, which one, and how many cells it spans. That
// step has no dependency from one position to the next, so the compiler
// turns it into vector code. Then a walk jumps from token to token with one
// table load per token, and copies each token's text with one fixed-width
// store; it never branches on the token's form.

// A token's text in the first bytes, its length in the last. Every text is
// followed by a newline, which the walk over lines writes with it when the
// token's dropped separator was the line's end.
using TokenText = std::array<char, 8>;

// Index of the position that starts no token (its text is empty).
constexpr std::uint8_t kNoToken = 0;
// Index of a line's end that the walk over lines reaches: its text is the
// newline alone.
using batch_internal::kLineEnd;

// The tokens by index: the keypad digit 0 to 7 plus one in bits 0-3, the
// sharp in bit 4, the higher octave in bit 5, the number of "8" marks (0 to
// 2) in bits 6-7; and kLineEnd.
constexpr std::array<TokenText, 256> MakeTokens() {
  std::array<TokenText, 256> tokens{};
  for (int index = 1; index < 256; ++index) {
    const int digit = (index & 15) - 1, eights = index >> 6;
    const bool sharp = (index & 16) != 0, high = (index & 32) != 0;
    if (digit < 0 || digit > 7 || eights > 2 || (digit == 0 && (sharp || high))) continue;
    TokenText& text = tokens[index];
    int n = 0;
    text[n++] = "428"[eights];
    if (digit == 0) {
      text[n++] = '-';
    } else {
      if (sharp) text[n++] = '#';
      text[n++] = "cdefgab"[digit - 1];
      text[n++] = high ? '3' : '2';
    }
    text[n++] = ' ';
    text[n] = '\n';
    text[7] = static_cast<char>(n);
  }
  tokens[kLineEnd][0] = '\n';
  tokens[kLineEnd][7] = 1;
  return tokens;
}

constexpr std::array<TokenText, 256> kTokens = MakeTokens();

// Positions classified at a time.
constexpr std::size_t kStretch = 512;

using batch_internal::Text;

// The classification in use, the widest that the processor runs unless a
// test or a benchmark chose another.
std::atomic<const batch_internal::ClassifyVariant*> classify{nullptr};

const batch_internal::ClassifyVariant& Classification() {
  const batch_internal::ClassifyVariant* variant = classify.load(std::memory_order_relaxed);
  if (variant == nullptr) {
    variant = batch_internal::RunnableVariants().back();
    classify.store(variant, std::memory_order_relaxed);
  }
  return *variant;
}

template <Text kText>
void ClassifyWith(const unsigned char* s, std::size_t n, std::uint8_t* token, std::uint8_t* advance,
                  std::uint8_t* length) {
  const batch_internal::ClassifyVariant& variant = Classification();
  (kText == Text::kLines ? variant.lines : variant.melody)(s, n, token, advance, length);
}

// Positions classified past the end of a stretch: up to a whole number of
// vectors, then the places where a walk may land past the end.
constexpr std::size_t kRoundUp = 16, kLanding = 5;

// One stretch of text classified, with the places where the walk over it
// may land past its end.
template <Text kText>
class Lane {
 public:
  // Classifies s[0, n) (n at most kStretch), as if followed by NUL cells.
  // s[n, readable) may be read too: when readable > n, s[n] must not be a
  // mark ("#", "*" or "8"), so that no token reads on past it.
  void Classify(const unsigned char* s, std::size_t n, std::size_t readable) {
    const std::size_t m = (n + kRoundUp - 1) / kRoundUp * kRoundUp;
    if (m + 4 <= readable) {
      ClassifyWith<kText>(s, m, token_, advance_, length_);
    } else {
      unsigned char tail[kStretch + kRoundUp + 4];
      const std::size_t copied = std::min(readable, m + 4);
      std::memcpy(tail, s, copied);
      std::memset(tail + copied, 0, m + 4 - copied);
      ClassifyWith<kText>(tail, m, token_, advance_, length_);
    }
    // A walk that reaches the end stays there and writes nothing more.
    std::memset(token_ + n, kNoToken, kLanding);
    std::memset(advance_ + n, 0, kLanding);
    std::memset(length_ + n, 0, kLanding);
    n_ = n;
  }
  std::size_t size() const { return n_; }
  // Writes the token at position q, if one starts there, and moves q to the
  // next position the scan looks at.
  void Step(std::size_t& q, char*& out) const {
    std::memcpy(out, kTokens[token_[q]].data(), sizeof(TokenText));
    out += length_[q];
    q += advance_[q];
  }

 private:
  static constexpr std::size_t kCells = kStretch + kRoundUp + kLanding;
  std::uint8_t token_[kCells], advance_[kCells], length_[kCells];
  std::size_t n_ = 0;
};

// Converts the text s[0, n), as if followed by NUL cells, into `out`;
// returns the end of what it wrote. s[n, readable) may be read too, as for
// Lane::Classify.
template <Text kText>
char* ConvertText(const char* text, std::size_t n, std::size_t readable, char* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  Lane<kText> lane;
  for (std::size_t p = 0; p < n;) {
    lane.Classify(s + p, std::min(n - p, kStretch), readable - p);
    std::size_t q = 0;
    while (q < lane.size()) lane.Step(q, out);
    // A token that starts in this stretch may end past it (by up to four
    // cells): the next stretch starts where the scan goes on.
    p += q;
  }
  return out;
}

// Lines are converted in up to kLanes stretches of whole lines side by side:
// the walk over one stretch waits on a load at every token, and the
// processor overlaps the walks over four.
constexpr int kLanes = 4;
// The least bytes of lines in a stretch of its own: each writes, with the
// slack of its stores, less than three bytes for each of its own.
constexpr std::size_t kLaneMinBytes = 64;

// Converts the lines s[0, n), none longer than a melody, into `out`, each
// result followed by a newline (also for a last line without one); returns
// the end of what it wrote. `out` has room for ConvertedLinesCapacity(n)
// bytes; s[n, readable) may be read as for Lane::Classify.
char* ConvertShortLines(const char* text, std::size_t n, std::size_t readable, char* out) {
  if (n == 0) return out;
  // Where each stretch starts: after a newline, at least kLaneMinBytes
  // after the one before, and with as many bytes again before the end.
  std::size_t starts[kLanes + 1] = {0};
  int lanes = 1;
  for (int k = 1; k < kLanes; ++k) {
    const std::size_t from = std::max(n * k / kLanes, starts[lanes - 1] + kLaneMinBytes);
    if (from >= n) break;
    const void* newline = std::memchr(text + from, '\n', n - from);
    if (newline == nullptr) break;
    const std::size_t start = static_cast<const char*>(newline) - text + 1;
    if (start + kLaneMinBytes > n) break;
    starts[lanes++] = start;
  }
  starts[lanes] = n;
  if (lanes == 1) {
    char* end = ConvertText<Text::kLines>(text, n, readable, out);
    if (text[n - 1] != '\n') *end++ = '\n';
    return end;
  }

  // Each stretch writes its lines at three times its place in the text,
  // then the results are brought together.
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  Lane<Text::kLines> lane[kLanes];
  std::size_t at[kLanes];
  char* begin[kLanes];
  char* end[kLanes];
  // A lane with no stretch writes its empty steps aside.
  char aside[kLanes][sizeof(TokenText)];
  for (int k = 0; k < kLanes; ++k) {
    at[k] = k < lanes ? starts[k] : n;
    begin[k] = end[k] = k < lanes ? out + 3 * starts[k] : aside[k];
  }
  auto done = [&](int k) { return at[k] >= starts[std::min(k + 1, lanes)]; };
  while (!done(0) || !done(1) || !done(2) || !done(3)) {
    for (int k = 0; k < kLanes; ++k) {
      const std::size_t stop = starts[std::min(k + 1, lanes)];
      lane[k].Classify(s + at[k], done(k) ? 0 : std::min(stop - at[k], kStretch), readable - at[k]);
    }
    std::size_t q0 = 0, q1 = 0, q2 = 0, q3 = 0;
    char *o0 = end[0], *o1 = end[1], *o2 = end[2], *o3 = end[3];
    // A lane that has reached its end stays there.
    while (q0 < lane[0].size() || q1 < lane[1].size() || q2 < lane[2].size() ||
           q3 < lane[3].size()) {
      lane[0].Step(q0, o0);
      lane[1].Step(q1, o1);
      lane[2].Step(q2, o2);
      lane[3].Step(q3, o3);
    }
    end[0] = o0, end[1] = o1, end[2] = o2, end[3] = o3;
    at[0] += q0, at[1] += q1, at[2] += q2, at[3] += q3;
  }
  char* o = end[0];
  for (int k = 1; k < lanes; ++k) {
    const std::size_t size = end[k] - begin[k];
    std::memmove(o, begin[k], size);
    o += size;
  }
  if (text[n - 1] != '\n') *o++ = '\n';
  return o;
}

}  // namespace

std::size_t ConvertMelodyInto(std::string_view text, char* out) {
  const std::size_t n = std::min(text.size(), kMelodyMaxChars);
  return ConvertText<Text::kMelody>(text.data(), n, n, out) - out;
}

ConvertedLines ConvertLines(std::string_view lines, char* out, const LongLineCut& cut) {
  ConvertedLines done;
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  char* o = out;
  // The lines from `run` up to a long one, or to the end, convert together.
  const char* run = begin;
  for (const char* p = begin; p < end;) {
    const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const std::size_t length = (newline != nullptr ? newline : end) - p;
    if (length > kMelodyMaxChars) {
      o = ConvertShortLines(run, p - run, end - run, o);
      const std::size_t n = cut ? std::min(cut(done.lines, {p, length}), length) : kMelodyMaxChars;
      // The newline ends every token; when the line is cut, the cells after
      // the cut read as NUL.
      const std::size_t readable = n == length && newline != nullptr ? end - p : n;
      o = ConvertText<Text::kMelody>(p, n, readable, o);
      *o++ = '\n';
      run = newline != nullptr ? newline + 1 : end;
    }
    ++done.lines;
    if (newline == nullptr) break;
    p = newline + 1;
  }
  o = ConvertShortLines(run, end - run, end - run, o);
  done.size = o - out;
  return done;
}

std::vector<std::string_view> BatchVariants() {
  std::vector<std::string_view> names;
  for (const batch_internal::ClassifyVariant* variant : batch_internal::RunnableVariants()) {
    names.push_back(variant->name);
  }
  return names;
}

std::vector<std::string_view> BuiltBatchVariants() {
  std::vector<std::string_view> names;
  for (const batch_internal::ClassifyVariant* variant : batch_internal::BuiltVariants()) {
    names.push_back(variant->name);
  }
  return names;
}

bool UseBatchVariant(std::string_view name) {
  for (const batch_internal::ClassifyVariant* variant : batch_internal::RunnableVariants()) {
    if (variant->name == name) {
      classify.store(variant, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

std::string_view BatchVariantInUse() {
  return Classification().name;
}

std::size_t CountNewlines(std::string_view text) {
  // Counted in byte lanes that cannot overflow, so that the loop vectorizes.
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.size(), at + 255);
    std::uint8_t part = 0;
    for (; at < end; ++at) part += text[at] == '\n';
    count += part;
  }
  return count;
}

}  // namespace quavix

// Whether CheckKeypad's account of a keypad text agrees with what
// ConvertMelody makes of it; shared by the tests and the fuzzer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "converter/melody.h"
#include "notation/keypad_check.h"

namespace quavix {

// Empty when they agree; otherwise what differs. Every key of the converted
// part is either used by a token of the converted text or in a finding:
// digits 0 to 7 start tokens or are swallowed, each "#" is a sharp or lost,
// each "*" an octave 3 or lost, each "8" a duration mark or skipped; every
// other character but spaces and line breaks is skipped. The tokens
// CheckKeypad saw, converted one by one, give the whole converted text.
inline std::string KeypadDisagreement(std::string_view text) {
  const std::string converted(ConvertMelody(text));
  const KeypadCheck check = CheckKeypad(text);
  const std::string_view part = text.substr(0, std::min(text.size(), kMelodyMaxChars));

  std::string joined;
  for (const KeypadToken& token : check.tokens) {
    joined += ConvertMelody(part.substr(token.offset, token.length));
  }
  if (joined != converted) return "tokens give \"" + joined + "\", not \"" + converted + "\"";

  std::size_t sharps = 0, highs = 0, eights = 0;
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const char c = converted[i];
    if (c == '#') ++sharps;
    if (c == '3' && converted[i + 1] == ' ') ++highs;
    if ((c == '2' || c == '8') && (i == 0 || converted[i - 1] == ' ')) eights += c == '2' ? 1 : 2;
  }
  std::string lost;
  bool cut = false;
  for (const KeypadFinding& finding : check.findings) {
    if (finding.kind == KeypadFinding::Kind::kCut) {
      cut = true;
      if (finding.offset != part.size()) return "cut at the wrong place";
      continue;
    }
    if (finding.offset >= part.size() ||
        part.substr(finding.offset, finding.token.size()) != finding.token) {
      return "a finding's token is not at its offset";
    }
    if (finding.kind == KeypadFinding::Kind::kSwallowed &&
        (finding.token.size() != 1 ||
         std::string_view("01234567#*").find(finding.token[0]) == std::string_view::npos)) {
      return "a swallowed finding that is not one key";
    }
    lost += finding.token;
  }
  if (cut != (text.size() > part.size())) return "the cut is not where the converter stops";

  auto count = [](std::string_view s, auto pred) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), pred));
  };
  auto digit = [](char c) { return c >= '0' && c <= '7'; };
  auto is = [](char want) { return [want](char c) { return c == want; }; };
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  auto other = [&](char c) { return !digit(c) && c != '#' && c != '*' && c != '8' && !space(c); };
  if (count(part, digit) != check.tokens.size() + count(lost, digit)) return "digits do not add up";
  if (count(part, is('#')) != sharps + count(lost, is('#'))) return "sharps do not add up";
  if (count(part, is('*')) != highs + count(lost, is('*'))) return "stars do not add up";
  if (count(part, is('8')) != eights + count(lost, is('8'))) return "eights do not add up";
  if (count(part, other) != count(lost, other)) return "skipped characters do not add up";
  if (count(lost, space) != 0) return "a space in a finding";
  return "";
}

}  // namespace quavix

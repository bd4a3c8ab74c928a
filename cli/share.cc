/*
 * Checks option text by hand: on failure both parsers put a French message in `error` and leave
 * the result as it was, while the melody name has no failure path.
 */
#include "share.h"

#include "rtttl.h"

bool ParseOutputFormat(std::string_view text, OutputFormat* format, std::string* error) {
  if (text == "sendo") {
    *format = OutputFormat::kSendo;
  } else if (text == "rtttl") {
    *format = OutputFormat::kRtttl;
  } else {
    *error = "format inconnu \xC2\xAB " + std::string(text) + " \xC2\xBB (sendo ou rtttl)";
    return false;
  }
  return true;
}

bool ParseTempo(std::string_view text, int* bpm, std::string* error) {
  int value = 0;
  // Four characters at most keep `value` within 9999, so it cannot overflow; leading zeros count,
  // so "0120" gives 120 but "00120" is refused.
  bool digits = !text.empty() && text.size() <= 4;
  for (char c : text) {
    if (c < '0' || c > '9') digits = false;
    if (digits) value = 10 * value + (c - '0');
  }
  if (!digits || value < kMinTempo || value > kMaxTempo) {
    *error = "tempo invalide \xC2\xAB " + std::string(text) + " \xC2\xBB : un nombre entier de " +
             std::to_string(kMinTempo) + " \xC3\xA0 " + std::to_string(kMaxTempo) +
             " noires par minute est attendu";
    return false;
  }
  *bpm = value;
  return true;
}

std::string MelodyName(std::string_view wanted, std::string_view path) {
  if (!wanted.empty()) return RtttlName(wanted);
  // Tested after `wanted`, so a given name also wins for standard input.
  if (path == "-") return RtttlName("");
  return RtttlNameOfFile(path);
}

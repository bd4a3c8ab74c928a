#include "cli/notation_hint.h"

#include <string>
#include <vector>

#include "cli/message.h"
#include "cli/window_text.h"
#include "converter/melody.h"
#include "notation/guess.h"

namespace quavix {

namespace {

// What the notation called `name` (as --from takes it) is, in a few words.
const char* Description(std::string_view name) {
  struct Row {
    const char* name;
    const char* description;
  };
  static constexpr Row kRows[] = {
      {"rtttl", N_("RTTTL")},
      {"imelody", N_("iMelody")},
      {"flipper", N_("a Flipper Zero music file")},
      {"ott", N_("a Smart Messaging ringing tone")},
      {"midi", N_("a MIDI file")},
      {"sendo", N_("Sendo text")},
      {"nokia", N_("Nokia Composer screen text")},
      {"nokia-keys", N_("Nokia Composer keys")},
  };
  for (const Row& row : kRows) {
    if (name == row.name) return _(row.description);
  }
  return nullptr;
}

}  // namespace

bool WarnIfOtherNotation(const char* input, std::uint64_t line, std::string_view text, bool cut) {
  std::vector<std::string> names;
  std::vector<const char*> descriptions;
  for (std::string_view name : PlainNotations(text, cut)) {
    const char* description = Description(name);
    if (description == nullptr) continue;
    names.emplace_back(name);
    descriptions.push_back(description);
  }
  const auto line_number = static_cast<unsigned long long>(line);
  if (names.size() == 1) {
    Warning(_("%s, line %llu: read as Alcatel keypad keys, but this looks like %s: give "
              "--from=%s to read it so"),
            input, line_number, descriptions[0], names[0].c_str());
  } else if (names.size() >= 2) {
    Warning(_("%s, line %llu: read as Alcatel keypad keys, but this looks like %s or %s: give "
              "--from=%s or --from=%s to read it so"),
            input, line_number, descriptions[0], descriptions[1], names[0].c_str(),
            names[1].c_str());
  }
  return !names.empty();
}

void NotationWatch::Check(const Melody& melody) {
  if (input_ != nullptr) CheckText(melody.text, melody.line, melody.length > kMelodyMaxChars);
}

void NotationWatch::CheckLines(std::string_view lines, std::uint64_t first_line) {
  std::uint64_t line = first_line;
  // Enough bytes for more characters than a melody holds in any encoding.
  constexpr std::size_t kLongLineBytes = 16 * kMelodyMaxChars;
  while (input_ != nullptr && !lines.empty()) {
    const std::size_t end = lines.substr(0, kLongLineBytes + 1).find('\n');
    if (end == std::string_view::npos && lines.size() > kLongLineBytes) {
      // A line longer than that, whatever its length: its start as the
      // window holds it, as ReadMelodies hands a line longer than a block.
      WindowText text(InputEncoding(), false);
      text.Add(lines.data(), kLongLineBytes);
      text.Finish();
      CheckText(text.text(), line, true);
      // Blank so far: what follows it is not looked for, which would read
      // the whole line; the first melody is taken as not plain.
      input_ = nullptr;
      break;
    }
    CheckText(lines.substr(0, end), line, false);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
    ++line;
  }
}

void NotationWatch::CheckText(std::string_view text, std::uint64_t line, bool cut) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
  WarnIfOtherNotation(input_, line, text, cut);
  input_ = nullptr;
}

}  // namespace quavix

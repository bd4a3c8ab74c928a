// For the checks against gammu (Debian's phone manager): whether it is
// there, the RTTTL it reads, its `copyringtone`, and the files between.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "notation/note.h"

namespace quavix::testing {

// Whether gammu is on the PATH.
inline bool HaveGammu() {
  return std::system("command -v gammu >/dev/null") == 0;
}

// The melody as RTTTL writes it and gammu reads it, named "gammu", the dot
// before the octave: "8c#.5"; RTTTL's octave 5 is the note model's 2.
inline std::string GammuRtttl(const std::vector<Note>& notes, int tempo) {
  std::string text = "gammu:d=4,o=5,b=" + std::to_string(tempo) + ":";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Note& note = notes[i];
    if (i > 0) text += ',';
    text += std::to_string(note.length);
    if (note.rest) {
      text += 'p';
    } else {
      text += note.letter;
      if (note.sharp) text += '#';
    }
    if (note.dots > 0) text += '.';
    if (!note.rest) text += std::to_string(note.octave + 3);
  }
  return text + "\n";
}

// Writes `bytes` as the whole of the file `path`.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

// The bytes of the file `path`; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// gammu copyringtone from `in` to `out`, the format taken from the files'
// extensions; the bytes it wrote, or empty when it failed.
inline std::string GammuCopy(const std::string& in, const std::string& out) {
  std::remove(out.c_str());
  const std::string command =
      "timeout 20 gammu copyringtone '" + in + "' '" + out + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return ReadFile(out);
}

}  // namespace quavix::testing

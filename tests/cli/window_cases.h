// The texts that quavix-convert and the window must convert alike, as
// tests/cli/window_cases.py writes them: the text a paste of each file puts
// into the upper box, and what quavix-convert printed for the file.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quavix {

struct WindowCase {
  std::string name;
  std::string pasted;  // Windows-1252, CR LF line breaks
  std::string sendo;   // quavix-convert's output, without its newline
};

// The cases of the file at `path`; none when it cannot be read.
inline std::vector<WindowCase> ReadWindowCases(const std::string& path) {
  std::vector<WindowCase> cases;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    WindowCase c{line.substr(0, tab1), "", line.substr(tab2 + 1)};
    for (std::size_t i = tab1 + 1; i + 1 < tab2; i += 2) {
      c.pasted += static_cast<char>(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
    }
    cases.push_back(c);
  }
  return cases;
}

}  // namespace quavix

// The fixture of the tests that run the built quavix-convert, whose path
// their target gives as QUAVIX_CONVERT, in a scratch directory of each test.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run.h"

namespace quavix {

// A scratch directory for each test and quavix-convert run inside it.
class ConvertRunTest : public ScratchDirTest {
 protected:
  // Runs quavix-convert inside the test's directory with `input` on standard
  // input and messages in `locale`.
  Result Run(const std::vector<std::string>& args, const std::string& input,
             const std::string& locale = "C") {
    return RunHere(QUAVIX_CONVERT, args, input, locale);
  }
  // Runs quavix-convert inside the test's directory with `input` on standard
  // input, as `options` say.
  Result Run(const std::vector<std::string>& args, const std::string& input,
             const RunOptions& options) {
    return RunProgram(QUAVIX_CONVERT, args, dir_, input, options);
  }

  // The names in the test's directory, the run's own files left out.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace quavix

// What the tests that run the built quavix-convert share: its results, small
// file helpers, and a scratch directory for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace quavix {

struct Result {
  int exit_code = -1;  // -1 when the process did not exit normally
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The locales the tests run the program in: "C" for its English messages,
// and locales of the tests' own (found through LOCPATH).
inline constexpr const char kFrenchUtf8[] = "fr_FR.UTF-8";
inline constexpr const char kFrenchLatin1[] = "fr_FR.ISO-8859-1";
inline constexpr const char kGermanUtf8[] = "de_DE.UTF-8";

// The environment of a run: this process's, with `locale` alone choosing the
// language and the character set of the messages.
inline std::vector<std::string> RunEnvironment(const std::string& locale) {
  std::vector<std::string> env = {"LC_ALL=" + locale,
                                  std::string("LOCPATH=") + QUAVIX_TEST_LOCPATH};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (name.rfind("LC_", 0) != 0 && name != "LANG" && name != "LANGUAGE" && name != "LOCPATH")
      env.push_back(var);
  }
  return env;
}

// A fresh directory for the files of one test, removed after it.
class ScratchDirTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ =
        (std::filesystem::temp_directory_path() / "quavix-convert-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
};

}  // namespace quavix

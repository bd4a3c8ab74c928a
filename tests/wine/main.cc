// Checks quavix.exe from outside, as another Windows program would:
//
//   quavix_wine_test QUAVIX_EXE [--position=X,Y] [--window-cases=FILE]
//                    [GoogleTest flags]
//
// --position gives the place the main window must take on this screen;
// --window-cases the texts to paste, as tests/cli/window_cases.py writes them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wine/quavix_process.h"

// The texts that Paste.* pastes, from --window-cases (paste_test.cc).
extern std::string g_window_cases_path;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    int x = 0;
    int y = 0;
    if (std::sscanf(argv[i], "--position=%d,%d", &x, &y) == 2) {
      g_expected_position = POINT{x, y};
    } else if (std::strncmp(argv[i], "--window-cases=", 15) == 0) {
      g_window_cases_path = argv[i] + 15;
      // Wine shows the Unix file system as drive Z:.
      if (g_window_cases_path[0] == '/') g_window_cases_path = "Z:" + g_window_cases_path;
    } else if (std::strncmp(argv[i], "--", 2) != 0) {
      g_quavix_path = argv[i];
    }
  }
  if (g_quavix_path.empty()) {
    std::fprintf(stderr, "usage: %s QUAVIX_EXE [--position=X,Y] [GoogleTest flags]\n", argv[0]);
    return 2;
  }
  // Wine shows the Unix file system as drive Z:.
  if (g_quavix_path[0] == '/') g_quavix_path = "Z:" + g_quavix_path;
  return RUN_ALL_TESTS();
}

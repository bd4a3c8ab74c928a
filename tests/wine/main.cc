// Checks quavix.exe from outside, as another Windows program would:
//
//   quavix_wine_test QUAVIX_EXE [--position=X,Y] [GoogleTest flags]
//
// --position gives the place the main window must take on this screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/wine/quavix_process.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    int x = 0;
    int y = 0;
    if (std::sscanf(argv[i], "--position=%d,%d", &x, &y) == 2) {
      g_expected_position = POINT{x, y};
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

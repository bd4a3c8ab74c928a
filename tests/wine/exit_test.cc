// "Quitter" and the close box both end the process with exit code 0.

#include <gtest/gtest.h>

#include "tests/wine/quavix_process.h"

namespace {

constexpr DWORD kExitTimeoutMs = 15000;

TEST(Exit, QuitButtonEndsTheProcessWithCodeZero) {
  QuavixProcess quavix;
  ASSERT_TRUE(quavix.Start()) << quavix.error();
  SendMessageA(quavix.control(ID_QUIT), BM_CLICK, 0, 0);
  EXPECT_EQ(quavix.WaitForExit(kExitTimeoutMs), 0u);
}

TEST(Exit, CloseBoxEndsTheProcessWithCodeZero) {
  QuavixProcess quavix;
  ASSERT_TRUE(quavix.Start()) << quavix.error();
  // What the close box and the system menu's "Close" send.
  PostMessageA(quavix.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(quavix.WaitForExit(kExitTimeoutMs), 0u);
}

TEST(Exit, ProcessRunsUntilAskedToEnd) {
  QuavixProcess quavix;
  ASSERT_TRUE(quavix.Start()) << quavix.error();
  EXPECT_EQ(quavix.WaitForExit(500), DWORD{STILL_ACTIVE});
}

}  // namespace

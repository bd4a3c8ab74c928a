// Texts pasted into quavix.exe's upper box convert as quavix-convert converts
// the files they come from (the cases of tests/cli/window_cases.py).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/window_cases.h"
#include "tests/wine/shared_quavix.h"

// From --window-cases (main.cc); empty: the test is skipped.
std::string g_window_cases_path;

namespace {

class Paste : public SharedQuavixTest {};

TEST_F(Paste, ConvertsAsQuavixConvert) {
  if (g_window_cases_path.empty()) GTEST_SKIP() << "no --window-cases=FILE";
  const std::vector<quavix::WindowCase> cases = quavix::ReadWindowCases(g_window_cases_path);
  ASSERT_GE(cases.size(), 10u) << g_window_cases_path;
  for (const quavix::WindowCase& c : cases) {
    SetText(quavix_->input(), c.pasted);
    SendMessageA(quavix_->control(ID_GENERATE), BM_CLICK, 0, 0);
    EXPECT_EQ(WindowText(quavix_->output()), c.sendo) << c.name;
  }
}

}  // namespace

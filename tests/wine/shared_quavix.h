// A fixture for the suites that all check one running quavix.exe.
#pragma once

#include <gtest/gtest.h>

#include "tests/wine/quavix_process.h"

// Starts quavix.exe once before the suite's first test and ends it after the
// last; a test fails at once when the program did not come up.
class SharedQuavixTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    quavix_ = new QuavixProcess;
    started_ = quavix_->Start();
  }
  static void TearDownTestSuite() {
    delete quavix_;
    quavix_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << quavix_->error(); }

  static inline QuavixProcess* quavix_ = nullptr;
  static inline bool started_ = false;
};

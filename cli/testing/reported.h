// For the tests: what the program's messages said while standard error was
// captured.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cli/message.h"

namespace quavix {

// Starts catching standard error.
inline void CatchMessages() {
  testing::internal::CaptureStderr();
}

// Stops catching and returns the one message written since CatchMessages,
// without the program's prefix and the newline; the whole text when it is
// not exactly one message.
inline std::string CaughtMessage() {
  const std::string text = testing::internal::GetCapturedStderr();
  const std::string prefix = std::string(kProgramName) + ": ";
  if (text.rfind(prefix, 0) != 0 || text.empty() || text.back() != '\n' ||
      text.find('\n') != text.size() - 1)
    return text;
  return text.substr(prefix.size(), text.size() - prefix.size() - 1);
}

}  // namespace quavix

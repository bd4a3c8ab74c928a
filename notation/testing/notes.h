// For the tests: the notes of a converted Sendo text.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "notation/sendo.h"

namespace quavix {

// The notes of `sendo`, a text as ConvertMelody returns it; a test failure
// when it cannot be read.
inline std::vector<Note> Notes(std::string_view sendo) {
  TuneRead r = ReadSendo(sendo);
  EXPECT_TRUE(r.ok()) << r.error.token;
  return r.tune.notes;
}

}  // namespace quavix

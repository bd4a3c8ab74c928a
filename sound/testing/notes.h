// For the tests: the notes of a converted Sendo text.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "sound/notes.h"

namespace quavix {

// The notes of `sendo`, a text as ConvertMelody returns it; a test failure
// when it cannot be read.
inline std::vector<Note> Notes(std::string_view sendo) {
  NotesResult r = ReadNotes(sendo);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.notes;
}

}  // namespace quavix

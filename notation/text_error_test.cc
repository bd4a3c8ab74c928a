#include "notation/text_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "notation/nokia.h"
#include "notation/nokia_keys.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"

namespace quavix {

namespace {

TEST(TextErrorAt, CountsLinesEndedByLfCrLfOrCr) {
  struct Case {
    std::string text;
    std::size_t at, line, column;
  };
  const Case cases[] = {
      {"ab x", 3, 1, 4},
      {"a\nb\nx", 4, 3, 1},
      {"a\r\nb\r\n  x", 8, 3, 3},  // CR LF is one line break
      {"a\rb\r  x", 6, 3, 3},      // as a lone CR is
      {"a\r\rx", 3, 3, 1},
      {"\xEF\xBB\xBF"
       "ab x",
       6, 1, 4},  // a byte order mark takes no column
      {"\xEF\xBB\xBF"
       "x",
       3, 1, 1},
      {"a\n\xEF\xBB\xBFx", 5, 2, 4},  // but only at the start of the text
  };
  for (const Case& c : cases) {
    const TextError error = TextErrorAt(c.text, c.at, 1, TextError::Kind::kSendoToken);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.offset, c.at);
    EXPECT_EQ(error.token, "x");
  }
}

TEST(ByteOrderMark, ReadsAsNothingInEveryTextNotation) {
  // As Notepad saves a file: a UTF-8 byte order mark first, CR LF or CR
  // line ends. The notes are the same as without the mark, where each note
  // is written the same, and a bad token is placed as without the mark.
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* notation;
    std::function<TuneRead(std::string_view)> read;
    std::string melody, bad;
  };
  const Case cases[] = {
      {"Sendo", ReadSendo, "4c2\r\n2#d2\r8e3", "4c2\r4x2"},
      {"RTTTL", ReadRtttl, "air:d=4,o=5,b=63:\r\nc,2d#,\r8e6", "air:d=4:\rc,x"},
      {"Nokia Composer", ReadNokiaText, "4c1\r\n8.#a2\r16-", "4c1\r4x2"},
      {"Nokia keys", ReadNokiaKeys, "788 1*\r\n06", "788\r1x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    const TuneRead without = c.read(c.melody), with = c.read(mark + c.melody);
    ASSERT_TRUE(without.ok());
    ASSERT_TRUE(with.ok()) << with.error.token;
    EXPECT_FALSE(with.tune.notes.empty());
    EXPECT_EQ(with.tune.notes, without.tune.notes);
    EXPECT_EQ(with.tune.name, without.tune.name);
    ASSERT_EQ(with.tune.offsets.size(), without.tune.offsets.size());
    for (std::size_t k = 0; k < with.tune.offsets.size(); ++k)
      EXPECT_EQ(with.tune.offsets[k], without.tune.offsets[k] + 3);
    const TuneRead bad = c.read(mark + c.bad);
    ASSERT_FALSE(bad.ok());
    const TuneRead bad_without = c.read(c.bad);
    EXPECT_EQ(bad.error.line, 2u);
    EXPECT_EQ(bad.error.line, bad_without.error.line);
    EXPECT_EQ(bad.error.column, bad_without.error.column);
    EXPECT_EQ(bad.error.token, bad_without.error.token);
  }
}

}  // namespace

}  // namespace quavix

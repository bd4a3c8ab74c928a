#include "notation/text_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "notation/imelody.h"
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

// The melody of an iMelody object, placed as if it were the whole text.
TuneRead ReadImelodyMelody(std::string_view melody) {
  const std::string before = "BEGIN:IMELODY\r\nMELODY:";
  ImelodyRead read = ReadImelody(before + std::string(melody) + "\r\nEND:IMELODY\r\n");
  for (std::size_t& offset : read.tune.offsets) offset -= before.size();
  read.error.column -= std::string("MELODY:").size();
  return {std::move(read.tune), std::move(read.error), {}, {}};
}

TEST(PastedSpaces, AreSeparatorsInEveryTextNotation) {
  // What web pages and word processors put between notes: a no-break space
  // in UTF-8 and as Windows-1252 writes it, a tab, the spaces U+2000 to
  // U+200B, the narrow no-break space and the ideographic space.
  std::vector<std::string> spaces = {"\xC2\xA0", "\xA0", "\t", "\xE2\x80\xAF", "\xE3\x80\x80"};
  for (char c = '\x80'; c <= '\x8B'; ++c) spaces.push_back(std::string("\xE2\x80") + c);
  struct Case {
    const char* notation;
    std::function<TuneRead(std::string_view)> read;
    std::vector<std::string> words;
    // Between the words, before the space; and whether a comma may end it.
    const char* between;
    bool final_comma;
  };
  const Case cases[] = {
      {"Sendo", ReadSendo, {"4c2", "2#d2", "8-", "8e3"}, "", true},
      {"RTTTL", ReadRtttl, {"air:d=4,o=5:c", "2d#", "8p", "e6"}, ",", true},
      {"Nokia Composer", ReadNokiaText, {"4c1", "8.#a2", "16-", "2h3"}, "", true},
      {"Nokia keys", ReadNokiaKeys, {"788", "1*", "0", "6(longer)"}, "", true},
      {"iMelody", ReadImelodyMelody, {"c2", "*5#d3.", "r1", "e2"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    std::string plain;
    for (const std::string& word : c.words) plain += (plain.empty() ? "" : c.between) + word + " ";
    const TuneRead expected = c.read(plain);
    ASSERT_TRUE(expected.ok()) << expected.error.token;
    ASSERT_EQ(expected.tune.notes.size(), 4u);
    for (const std::string& space : spaces) {
      SCOPED_TRACE(space);
      std::string pasted = space;
      for (const std::string& word : c.words) pasted += word + c.between + space + space;
      const TuneRead read = c.read(pasted);
      ASSERT_TRUE(read.ok()) << read.error.token;
      EXPECT_EQ(read.tune.notes, expected.tune.notes);
      // The notes start where they are written.
      EXPECT_EQ(pasted.substr(read.tune.offsets.back(), c.words.back().size()), c.words.back());
      // A bad word is named as written.
      const TuneRead bad = c.read(c.words[0] + c.between + space + "4x\xC3\xA0" + space);
      ASSERT_FALSE(bad.ok());
      EXPECT_EQ(bad.error.token, "4x\xC3\xA0");
      EXPECT_EQ(bad.error.column,
                c.words[0].size() + std::string(c.between).size() + space.size() + 1);
    }
    if (c.final_comma) {
      const TuneRead read = c.read(plain + ", \r\n");
      ASSERT_TRUE(read.ok()) << read.error.token;
      EXPECT_EQ(read.tune.notes, expected.tune.notes);
      EXPECT_FALSE(c.read(plain + ",,").ok());
    }
  }
}

TEST(PastedSpaces, LeaveTheCharactersThatHoldTheirBytes) {
  // "à" is C3 A0: its A0 is no space.
  EXPECT_EQ(PastedSpaceSize("\xC3\xA0", 1), 0u);
  EXPECT_EQ(PastedSpaceSize("\xE0\xA0\x80", 1), 0u);
  EXPECT_EQ(PastedSpaceSize("\xE9\xA0,", 1), 1u);  // Windows-1252 "é" and a no-break space
  EXPECT_EQ(PastedSpaceSize("\xA0", 0), 1u);
  EXPECT_EQ(PastedSpaceSize("\xE2\x80\x8C", 0), 0u);  // the zero-width non-joiner is not one
  EXPECT_EQ(PastedSpaceSize("\xC2", 0), 0u);
  std::string storage;
  const std::string_view same = WithPlainSpaces("4c2 4d2", true, &storage);
  EXPECT_EQ(same, "4c2 4d2");
  EXPECT_TRUE(storage.empty());
  EXPECT_EQ(WithPlainSpaces("\xC3\xA0\xC2\xA0x,\n", true, &storage), "\xC3\xA0  x \n");
  const TuneRead named = ReadRtttl("\xC3\xA0 la\xC2\xA0:d=4:c");
  EXPECT_EQ(named.tune.name, "\xC3\xA0 la");
}

}  // namespace

}  // namespace quavix

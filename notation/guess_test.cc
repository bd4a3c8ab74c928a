/*
 * Checks PlainNotations by joining its answer into one string and comparing that with the expected
 * names. A table covers whole texts, near misses included, and a second test covers texts cut off
 * before their end.
 */
#include "notation/guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quavix {

namespace {

// Keeps the order of the answer, so "sendo nokia" also checks which notation comes first; no names
// give "".
std::string Names(std::string_view text, bool cut = false) {
  std::string names;
  for (std::string_view name : PlainNotations(text, cut)) {
    if (!names.empty()) names += ' ';
    names += name;
  }
  return names;
}

TEST(PlainNotations, NamesWhatNoOneTypesAsKeypadKeys) {
  struct Case {
    // A std::string, since some inputs hold zero bytes and need an explicit length; a plain
    // literal would end at the first one.
    std::string text;
    const char* names;
  };
  const Case cases[] = {
      // Keypad keys, and what may be a mistyped melody: nothing.
      {"1 2#8 3*88 0", ""},
      {"788 1* 7** 0", ""},
      {"", ""},
      {"hello world", ""},
      {"4- 8-", ""},
      {"1:2:3", ""},
      {"a:d=:", ""},
      {"a\nb:d=4:", ""},
      {"Nokia:d=4,o=5,b=225:8e6", "rtttl"},
      {"\xEF\xBB\xBF  \r\nNokia : D = 4 , o=5,\n b=225 :", "rtttl"},
      {":d=4:4c", "rtttl"},
      {"Nokia:d=4,o=5,b=225", ""},
      {"Nokia:x=4:8e6", ""},
      {"BEGIN:IMELODY\r\nVERSION:1.2\r\n", "imelody"},
      {"\r\n begin:imelody", "imelody"},
      {"Filetype: Flipper Music Format\nVersion: 0\n", "flipper"},
      {"BEGIN:VCARD", ""},
      {std::string("\x02\x4A\x3A\x51", 4), "ott"},
      {std::string("\x02\x4A\x44", 3), "ott"},
      {std::string("\x00\x4A\x3A", 3), ""},
      {std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18), "midi"},
      {std::string("MThd\0\0\0\x06", 8), "midi"},
      {"MThd", ""},
      {"16b1 16c2 8.#a3 16-", "nokia"},
      {"4c1\n4h2", "nokia"},
      {"4c4", ""},
      {"4c2 8#e3 4- ", "sendo"},
      {"4c2 8e3 4- ", "sendo nokia"},
      {"4c2 8e3\n4- 2a2 ", "sendo nokia"},
      {"6(longer) 788 (hold 1)", "nokia-keys"},
      {"6(longer) 7x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.text), c.names) << c.text;
}

TEST(PlainNotations, LeavesOutTheLastWordOfACutText) {
  // The cut drops "8.#a" back to the last blank, leaving "16b1 16c2 ", which reads whole.
  EXPECT_EQ(Names("16b1 16c2 8.#a", true), "nokia");
  EXPECT_EQ(Names("16b1 16c2 8.#a", false), "");
  // Without a blank the only word is dropped, so no notes remain.
  EXPECT_EQ(Names("16b1", true), "");
}

}  // namespace

}  // namespace quavix

/*
 * Checks the text that warnings and errors put on standard error and the quoting of file names
 * shown in them. Captured output is compared whole, so a missing prefix or newline fails as well.
 * The quiet flag is shared by the whole process, so the test that sets it must clear it again.
 */
#include "cli/message.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/testing/reported.h"

namespace quavix {

namespace {

TEST(Warning, IsAMessageThatQuietLeavesUnsaid) {
  CatchMessages();
  Warning("%d notes dropped", 3);
  EXPECT_EQ(CaughtMessage(), "3 notes dropped");

  SetQuiet(true);
  testing::internal::CaptureStderr();
  Warning("%d notes dropped", 3);
  LocatedWarning("tune.txt", 2, 7, "%s", "dropped");
  Message(0, "%s: cannot open", "tune.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quavix-convert: tune.txt: cannot open\n");
  // Left on, this would silence the warnings that the LocatedWarning test below expects.
  SetQuiet(false);
}

TEST(ShownName, QuotesANameWithControlCharactersAsCoreutilsDoes) {
  // std::string with an explicit length keeps the NUL inside a name. ED A0 80 decodes to U+D800
  // and F4 90 80 80 to U+110000, so each of their bytes is quoted in octal.
  const struct {
    std::string name, shown;
  } cases[] = {
      {"tune.txt", "tune.txt"},
      {"été 'à' l'ombre.txt", "été 'à' l'ombre.txt"},  // nothing that acts on a terminal
      {"x\033]0;owned\a.txt", "'x'$'\\033'']0;owned'$'\\a''.txt'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"\r\t\x7F", "$'\\r\\t\\177'"},
      {"it's\n", "'it'\\''s'$'\\n'"},
      {std::string("nul\0x", 5), "'nul'$'\\000''x'"},
      // Bytes that are not UTF-8, and a C1 control (CSI) that is.
      {"\xFF\xFE.txt", "$'\\377\\376''.txt'"},
      {"caf\xE9.txt", "'caf'$'\\351''.txt'"},
      {"a\xC2\x9B"
       "b",
       "'a'$'\\302\\233''b'"},
      {"\xC0\xAFz", "$'\\300\\257''z'"},                // an overlong "/"
      {"\xED\xA0\x80x", "$'\\355\\240\\200''x'"},       // a surrogate
      {"\xF4\x90\x80\x80", "$'\\364\\220\\200\\200'"},  // past U+10FFFF
      {"cut\xE2\x82", "'cut'$'\\342\\202'"},
      {"\xE2\x82\xAC \xF0\x9F\x8E\xB5 \xC2\xA0", "\xE2\x82\xAC \xF0\x9F\x8E\xB5 \xC2\xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
  const char plain[] = "tune.txt";
  // Compares pointers, not characters: a plain name comes back itself, uncopied.
  EXPECT_EQ(ShownNameText(plain), plain);
  EXPECT_STREQ(ShownNameText("a\nb"), "'a'$'\\n''b'");
}

TEST(LocatedWarning, NamesThePlaceAsCompilersDo) {
  testing::internal::CaptureStderr();
  LocatedWarning("tune.txt", 2, 7, "'%s' is dropped", "2");
  // A line number beyond 32 bits must come out uncut.
  LocatedWarning("-", 12345678901ull, 1, "cut");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tune.txt:2:7: warning: '2' is dropped\n-:12345678901:1: warning: cut\n");
}

}  // namespace

}  // namespace quavix

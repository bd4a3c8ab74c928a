#include "converter/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "converter/melody.h"
#include "converter/testing/melody_sample.h"

namespace quavix {
namespace {

// With QUAVIX_BATCH_VARIANT=NAME every test runs with that classification:
// CTest runs this program once for each variant the build has (exit code
// 77, a skip, for one this processor does not run).
class VariantEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("QUAVIX_BATCH_VARIANT");
    if (name == nullptr) return;
    if (UseBatchVariant(name)) {
      std::printf("Batch conversion: the %s classification\n", name);
      return;
    }
    const std::vector<std::string_view> built = BuiltBatchVariants();
    if (std::find(built.begin(), built.end(), name) == built.end()) {
      FAIL() << "no batch variant " << name << " in this build";
    }
    std::printf("This processor does not run the %s classification: skipped\n", name);
    std::exit(77);
  }
};
testing::Environment* const kVariantEnvironment =
    testing::AddGlobalTestEnvironment(new VariantEnvironment);

TEST(BatchVariants, ThePortableOneFirstAndTheWidestByDefault) {
  const std::vector<std::string_view> runnable = BatchVariants();
  ASSERT_FALSE(runnable.empty());
  EXPECT_EQ(runnable.front(), "portable");
  EXPECT_EQ(BuiltBatchVariants().front(), "portable");
  if (std::getenv("QUAVIX_BATCH_VARIANT") == nullptr) {
    EXPECT_EQ(BatchVariantInUse(), runnable.back());
  }
  const std::string_view in_use = BatchVariantInUse();
  EXPECT_FALSE(UseBatchVariant("sse9"));
  EXPECT_EQ(BatchVariantInUse(), in_use);
}

// ConvertLines over `lines`, into a buffer of exactly the documented room
// (so that AddressSanitizer catches a store past it).
std::string LinesConverted(std::string_view lines, const LongLineCut& cut = {}) {
  std::vector<char> out(ConvertedLinesCapacity(lines.size()));
  const ConvertedLines done = ConvertLines(lines, out.data(), cut);
  return {out.data(), done.size};
}

// ConvertMelody for each line, each result followed by a newline.
std::string ConvertedOneByOne(const std::vector<std::string>& lines) {
  std::string expected;
  for (const std::string& line : lines) {
    expected += ConvertMelody(line);
    expected += '\n';
  }
  return expected;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The characters that matter to the converter, and the ones it skips or
// drops of every kind: NUL, CR and a byte above 0x7F.
constexpr char kAlphabet[] = {'0', '1', '8', '#', '*', ' ', 'x', '\0', '\r', '\xE9'};
constexpr int kSymbols = sizeof kAlphabet;

// Every string of `length` characters over kAlphabet whose first character
// is kAlphabet[first], converted in one buffer of lines and one at a time by
// both conversions.
void CheckEveryString(int length, int first) {
  int count = 1;
  for (int i = 1; i < length; ++i) count *= kSymbols;
  std::string text(length, kAlphabet[first]), lines, expected;
  char out[kConvertMelodyCapacity];
  for (int n = 0; n < count; ++n) {
    for (int i = 1, rest = n; i < length; ++i, rest /= kSymbols) {
      text[i] = kAlphabet[rest % kSymbols];
    }
    const std::string_view converted = ConvertMelody(text);
    if (std::string_view(out, ConvertMelodyInto(text, out)) != converted) {
      FAIL() << "ConvertMelodyInto(" << testing::PrintToString(text) << ")";
    }
    lines += text;
    lines += '\n';
    expected += converted;
    expected += '\n';
  }
  const std::string got = LinesConverted(lines);
  if (got == expected) return;
  // Name the first line that converts differently.
  std::size_t at = 0;
  while (at < got.size() && got[at] == expected[at]) ++at;
  const std::size_t line = std::count(expected.begin(), expected.begin() + at, '\n');
  FAIL() << "ConvertLines, line "
         << testing::PrintToString(lines.substr(line * (length + 1), length)) << ": "
         << testing::PrintToString(got.substr(0, at)) << "...";
}

TEST(BatchEqualsConvertMelody, EveryStringUpToFiveCharacters) {
  for (int length = 1; length <= 5; ++length) {
    for (int first = 0; first < kSymbols; ++first) CheckEveryString(length, first);
  }
}

// Six characters, a tenth of them (the first character) in each test.
class EverySixCharacterString : public testing::TestWithParam<int> {};

TEST_P(EverySixCharacterString, ConvertsAsConvertMelody) {
  CheckEveryString(6, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BatchEqualsConvertMelody, EverySixCharacterString,
                         testing::Range(0, kSymbols));

TEST(ConvertLines, EmptyLinesAndALastLineWithoutNewline) {
  EXPECT_EQ(LinesConverted(""), "");
  EXPECT_EQ(LinesConverted("\n"), "\n");
  EXPECT_EQ(LinesConverted("\n\n1\n\n"), "\n\n4c2 \n\n");
  EXPECT_EQ(LinesConverted("1 2#8\n3*88 0"), "4c2 2#d2 \n8e3 4- \n");
  EXPECT_EQ(LinesConverted("1\r\n2\r\n"), "4c2 \n4d2 \n");
}

TEST(ConvertLines, CountsTheLines) {
  std::vector<char> out(ConvertedLinesCapacity(10));
  EXPECT_EQ(ConvertLines("1\n\n2", out.data()).lines, 3u);
  EXPECT_EQ(ConvertLines("1\n\n2\n", out.data()).lines, 3u);
  EXPECT_EQ(ConvertLines("", out.data()).lines, 0u);
}

TEST(ConvertLines, ALineEndsEveryToken) {
  // The marks on the next line belong to no token of this one.
  EXPECT_EQ(LinesConverted("1\n#*88\n0\n88"), "4c2 \n\n4- \n\n");
}

TEST(ConvertLines, LongLinesConvertAsTheirFirst299BytesByDefault) {
  std::mt19937 rng(7);
  const std::vector<std::string> lines = {TypicalMelody(rng, 400), std::string(298, ' ') + "1#*88",
                                          std::string(299, '1') + "1", "1 2",
                                          std::string(5000, '5')};
  EXPECT_EQ(LinesConverted(Joined(lines)), ConvertedOneByOne(lines));
}

TEST(ConvertLines, TheCutOfLongLinesIsTheCallersToChoose) {
  const std::string long_line = std::string(298, ' ') + "1#*88 2";
  const std::string text = "1\n" + long_line + "\n" + long_line + "\n";
  // Past 299 bytes the same rules go on: the note's marks count up to the cut.
  const struct {
    std::size_t cut;
    std::string line;
  } cases[] = {{0, ""},
               {1, ""},
               {298, ""},
               {299, "4c2 "},
               {300, "4#c2 "},
               {301, "4#c3 "},
               {302, "2#c3 "},
               {303, "8#c3 "},
               {304, "8#c3 "},
               {305, "8#c3 4d2 "},
               {1000, "8#c3 4d2 "}};
  for (const auto& c : cases) {
    std::vector<std::size_t> asked;
    const std::string got = LinesConverted(text, [&](std::size_t index, std::string_view line) {
      EXPECT_EQ(line, long_line);
      asked.push_back(index);
      return c.cut;
    });
    EXPECT_EQ(got, "4c2 \n" + c.line + "\n" + c.line + "\n") << "cut " << c.cut;
    if (c.cut <= kMelodyMaxChars) {
      EXPECT_EQ(c.line, ConvertMelody(long_line.substr(0, c.cut))) << "cut " << c.cut;
    }
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2})) << "cut " << c.cut;
  }
}

TEST(ConvertLines, LinesLongerThanOneStretchOfClassification) {
  // Tokens of every length across every place of the stretches' borders.
  const std::string pattern = "1 2#8 3*88 4#*8x0 088 ";
  const std::string unit_out(ConvertMelody(pattern));
  for (std::size_t shift = 0; shift < pattern.size(); ++shift) {
    std::string line(shift, ' ');
    std::string expected;
    for (int i = 0; i < 200; ++i) line += pattern, expected += unit_out;
    const std::string got = LinesConverted(
        line + "\n" + line, [](std::size_t, std::string_view l) { return l.size(); });
    EXPECT_EQ(got, expected + "\n" + expected + "\n") << "shift " << shift;
  }
}

TEST(ConvertLines, CollectionsCutIntoStretchesOfWholeLines) {
  // Collections of every size around the places where they are cut into
  // stretches converted side by side: short lines, empty ones, lines of
  // exactly 299 and 300 bytes among them, with and without a last newline.
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> kind(0, 9);
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    const int k = kind(rng);
    lines.push_back(k == 0   ? std::string()
                    : k == 1 ? TypicalMelody(rng, 299)
                    : k == 2 ? TypicalMelody(rng, 300)
                             : TypicalMelody(rng, 1 + kind(rng) * 7));
  }
  for (std::size_t count : {1u, 2u, 3u, 5u, 9u, 17u, 40u, 101u, 400u}) {
    const std::vector<std::string> some(lines.begin(), lines.begin() + count);
    std::vector<std::string> cut = some;
    for (std::string& line : cut) line.resize(std::min(line.size(), kMelodyMaxChars));
    const std::string text = Joined(some);
    EXPECT_EQ(LinesConverted(text), ConvertedOneByOne(cut)) << count << " lines";
    // The last line without its newline converts all the same (an empty
    // one is then no line at all).
    if (cut.back().empty()) cut.pop_back();
    EXPECT_EQ(LinesConverted(std::string_view(text).substr(0, text.size() - 1)),
              ConvertedOneByOne(cut))
        << count << " lines, no last newline";
  }
}

TEST(CountNewlines, CountsEveryNewline) {
  EXPECT_EQ(CountNewlines(""), 0u);
  EXPECT_EQ(CountNewlines("1 2\r\n3"), 1u);
  // Past the 255 bytes counted at a time, and every byte a newline.
  EXPECT_EQ(CountNewlines(std::string(1000, '\n')), 1000u);
  std::string text;
  for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? '\n' : static_cast<char>(i);
  EXPECT_EQ(CountNewlines(text),
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
}

TEST(ConvertMelodyInto, LongerTextConvertsAsItsFirst299Characters) {
  const std::string text = std::string(298, ' ') + "1" + "2#*88";
  char out[kConvertMelodyCapacity];
  EXPECT_EQ(std::string_view(out, ConvertMelodyInto(text, out)), "4c2 ");
  const std::string ones(1000, '1');
  EXPECT_EQ(std::string_view(out, ConvertMelodyInto(ones, out)), ConvertMelody(ones));
}

}  // namespace
}  // namespace quavix

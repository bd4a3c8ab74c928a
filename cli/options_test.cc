#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/testing/reported.h"

namespace quavix {

namespace {

TEST(ParseTempo, TakesWholeNumbersFrom25To900) {
  for (const auto& [text, bpm] : {std::pair{"25", 25}, {"125", 125}, {"900", 900}, {"0063", 63}}) {
    int value = 0;
    EXPECT_TRUE(ParseTempo(text, &value)) << text;
    EXPECT_EQ(value, bpm);
  }
}

TEST(ParseTempo, RejectsEverythingElse) {
  for (const char* text :
       {"0", "-5", "abc", "", "24", "901", "12.5", "+100", "1e2", " 100", "100 ", "99999999999"}) {
    int value = 7;
    CatchMessages();
    EXPECT_FALSE(ParseTempo(text, &value)) << text;
    const std::string error = CaughtMessage();
    EXPECT_EQ(value, 7);
    EXPECT_EQ(error, std::string("invalid tempo '") + text +
                         "': a whole number of 25 to 900 quarter notes a minute is expected");
  }
}

TEST(ParseOutputFormat, KnowsSendoAndRtttl) {
  OutputFormat format = OutputFormat::kSendo;
  EXPECT_TRUE(ParseOutputFormat("rtttl", &format));
  EXPECT_EQ(format, OutputFormat::kRtttl);
  EXPECT_TRUE(ParseOutputFormat("sendo", &format));
  EXPECT_EQ(format, OutputFormat::kSendo);
  for (const char* text : {"RTTTL", "midi", ""}) {
    CatchMessages();
    EXPECT_FALSE(ParseOutputFormat(text, &format));
    const std::string error = CaughtMessage();
    EXPECT_EQ(error, std::string("unknown format '") + text + "' (sendo or rtttl)");
  }
}

TEST(MelodyName, FromNameOptionFileOrStandardInput) {
  EXPECT_EQ(MelodyName("Mon air: 2", "a.txt"), "Monair2");
  EXPECT_EQ(MelodyName("", "airs/lettre.txt"), "lettre");
  EXPECT_EQ(MelodyName("", "-"), "quavix");
}

}  // namespace

}  // namespace quavix

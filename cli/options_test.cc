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

TEST(ParseOutputFormat, KnowsSendoRtttlAndAlcatel) {
  OutputFormat format = OutputFormat::kSendo;
  EXPECT_TRUE(ParseOutputFormat("rtttl", &format));
  EXPECT_EQ(format, OutputFormat::kRtttl);
  EXPECT_TRUE(ParseOutputFormat("alcatel", &format));
  EXPECT_EQ(format, OutputFormat::kAlcatel);
  EXPECT_TRUE(ParseOutputFormat("sendo", &format));
  EXPECT_EQ(format, OutputFormat::kSendo);
  for (const char* text : {"RTTTL", "midi", ""}) {
    CatchMessages();
    EXPECT_FALSE(ParseOutputFormat(text, &format));
    const std::string error = CaughtMessage();
    EXPECT_EQ(error, std::string("unknown format '") + text + "' (sendo, rtttl or alcatel)");
  }
}

TEST(ParseInputNotation, KnowsAlcatelSendoAndRtttl) {
  InputNotation from = InputNotation::kAlcatel;
  EXPECT_TRUE(ParseInputNotation("sendo", &from));
  EXPECT_EQ(from, InputNotation::kSendo);
  EXPECT_TRUE(ParseInputNotation("rtttl", &from));
  EXPECT_EQ(from, InputNotation::kRtttl);
  EXPECT_TRUE(ParseInputNotation("alcatel", &from));
  EXPECT_EQ(from, InputNotation::kAlcatel);
  for (const char* text : {"Sendo", "nokia", ""}) {
    CatchMessages();
    EXPECT_FALSE(ParseInputNotation(text, &from));
    EXPECT_EQ(CaughtMessage(),
              std::string("unknown input notation '") + text + "' (alcatel, sendo or rtttl)");
    EXPECT_EQ(from, InputNotation::kAlcatel);
  }
}

TEST(MelodyName, FromNameOptionFileOrStandardInput) {
  EXPECT_EQ(MelodyName("Mon air: 2", "a.txt"), "Monair2");
  EXPECT_EQ(MelodyName("", "airs/lettre.txt"), "lettre");
  EXPECT_EQ(MelodyName("", "-"), "quavix");
}

}  // namespace

}  // namespace quavix

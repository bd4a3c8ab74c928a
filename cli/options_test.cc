/*
 * Holds the readers of option values to three things at once: what they return, what they leave in
 * the caller's variable, and the exact message they report. Accepted texts are checked by value.
 * For each rejected text, CatchMessages() comes before the call and CaughtMessage() after it, and
 * the variable must still hold what it had before. The notation lists in the messages are also
 * compared with the table itself, through Listed and InTable.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <string>

#include "cli/testing/reported.h"

namespace quavix {

namespace {

TEST(ParseNumber, TakesTempoFrom25To900) {
  // Both ends of the range are taken. Leading zeros count for nothing, even when the text has more
  // digits than any integer type could hold.
  for (const auto& [text, bpm] : {std::pair{"25", 25},
                                  {"125", 125},
                                  {"900", 900},
                                  {"0063", 63},
                                  {"000000000000000000000120", 120}}) {
    int value = 0;
    EXPECT_TRUE(ParseNumber(text, OptionNumbers("tempo"), &value)) << text;
    EXPECT_EQ(value, bpm);
  }
}

TEST(ParseNumber, RejectsAnyOtherTempo) {
  // "+100" would be in range, so only its sign can rule it out. 4294967321 is 2^32 + 25: cut to 32
  // bits it would pass as 25, the least tempo.
  for (const char* text : {"0", "-5", "abc", "", "24", "901", "12.5", "+100", "1e2", " 100", "100 ",
                           "99999999999", "4294967321", "-", "0x64"}) {
    // 7 lies below the least tempo, so no accepted text could have put it there.
    int value = 7;
    CatchMessages();
    EXPECT_FALSE(ParseNumber(text, OptionNumbers("tempo"), &value)) << text;
    const std::string error = CaughtMessage();
    EXPECT_EQ(value, 7);
    EXPECT_EQ(error, std::string("invalid tempo '") + text +
                         "': a whole number of 25 to 900 quarter notes a minute is expected");
  }
}

TEST(ParseNumber, TakesASignWhereTheBoundsDo) {
  // Bounds made here, with a format of their own, show that the message comes from the bounds
  // passed in and not from a particular option.
  const NumberBounds move = {-10, 10, true, "invalid move '%.*s': %d to %d"};
  for (const auto& [text, expected] :
       {std::pair{"-10", -10}, {"+10", 10}, {"-0", 0}, {"7", 7}, {"-0000003", -3}}) {
    int value = 99;
    EXPECT_TRUE(ParseNumber(text, move, &value)) << text;
    EXPECT_EQ(value, expected);
  }
  for (const char* text : {"-11", "11", "--1", "+-1", "+", "1-", "-99999999999999"}) {
    int value = 99;
    CatchMessages();
    EXPECT_FALSE(ParseNumber(text, move, &value)) << text;
    EXPECT_EQ(CaughtMessage(), std::string("invalid move '") + text + "': -10 to 10");
    EXPECT_EQ(value, 99);
  }
}

// The names of the list in parentheses at the end of `message`
// ("(sendo, alcatel or rtttl)"), sorted.
std::vector<std::string> Listed(const std::string& message) {
  // The last parenthesis is the one sought, since the rejected text quoted earlier in the message
  // might hold one too.
  std::string list = message.substr(message.rfind('(') + 1);
  // Drops the closing parenthesis, so the message must end with it; anything after the list has to
  // be cut off first.
  list.pop_back();
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    // Stops at a comma or a space, whichever is first. In "sendo, alcatel" the word ends at 5, and
    // the search from 6 stops at once on the space, giving an empty word that is skipped.
    std::size_t end = list.find_first_of(", ", at);
    if (end == std::string::npos) end = list.size();
    const std::string word = list.substr(at, end - at);
    if (!word.empty() && word != "or") names.push_back(word);
    at = end + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The notations of the table that are read, or written, sorted.
std::vector<std::string> InTable(bool written) {
  std::vector<std::string> names;
  for (const NotationRow& row : Notations()) {
    // A row counts by whether it has the function for that direction, so one notation may be in
    // both lists or in just one.
    if (written ? row.write != nullptr : row.read != nullptr) names.emplace_back(row.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ParseOutputFormat, KnowsTheNotationsOfTheTable) {
  const NotationRow* format = &DefaultOutputNotation();
  EXPECT_EQ(format->name, "sendo");
  for (const char* name : {"rtttl", "alcatel", "sendo"}) {
    EXPECT_TRUE(ParseOutputFormat(name, &format));
    EXPECT_EQ(format->name, name);
  }
  // Names in any case.
  EXPECT_TRUE(ParseOutputFormat("RTTTL", &format));
  EXPECT_EQ(format->name, "rtttl");
  // Back to "sendo" after the "rtttl" above, so that the last check of the loop shows a failure
  // changes nothing.
  format = &DefaultOutputNotation();
  for (const char* text : {"midi", "rtttl2", ""}) {
    CatchMessages();
    EXPECT_FALSE(ParseOutputFormat(text, &format));
    std::string error = CaughtMessage();
    // midi is read, not written: a sound has options of its own.
    if (text == std::string("midi")) {
      const std::string hint = ": sound is written with --midi=FILE or -o FILE.midi";
      // Ends the test here if the message is too short, as the subtraction below would wrap round.
      ASSERT_GE(error.size(), hint.size());
      EXPECT_EQ(error.substr(error.size() - hint.size()), hint);
      // Without the hint the message ends with its list again, as Listed needs.
      error.resize(error.size() - hint.size());
    }
    EXPECT_EQ(error, std::string("unknown format '") + text +
                         "' (sendo, alcatel, rtttl, imelody, ott, nokia, nokia-keys, flipper, "
                         "arduino or gcode)");
    // Sorted on both sides, this compares which names are listed; their order is fixed by the
    // literal above.
    EXPECT_EQ(Listed(error), InTable(true));
    EXPECT_EQ(format->name, "sendo");
  }
}

TEST(ParseInputNotation, KnowsTheNotationsOfTheTable) {
  const NotationRow* from = &DefaultInputNotation();
  EXPECT_EQ(from->name, "alcatel");
  for (const char* name : {"sendo", "rtttl", "midi", "alcatel"}) {
    EXPECT_TRUE(ParseInputNotation(name, &from));
    EXPECT_EQ(from->name, name);
  }
  EXPECT_TRUE(ParseInputNotation("Sendo", &from));
  EXPECT_EQ(from->name, "sendo");
  EXPECT_TRUE(ParseInputNotation("iMelody", &from));
  EXPECT_EQ(from->name, "imelody");
  from = &DefaultInputNotation();
  // The space after "sendo " is not trimmed, so the name is unknown.
  for (const char* text : {"motorola", "sendo ", ""}) {
    CatchMessages();
    EXPECT_FALSE(ParseInputNotation(text, &from));
    const std::string error = CaughtMessage();
    EXPECT_EQ(error,
              std::string("unknown input notation '") + text +
                  "' (alcatel, sendo, rtttl, midi, imelody, ott, nokia, nokia-keys or flipper)");
    EXPECT_EQ(Listed(error), InTable(false));
    EXPECT_EQ(from->name, "alcatel");
  }
}

TEST(FileName, WithoutDirectoriesNothingForStandardInput) {
  EXPECT_EQ(FileName("a.txt"), "a.txt");
  EXPECT_EQ(FileName("airs/lettre.txt"), "lettre.txt");
  EXPECT_EQ(FileName("-"), "");
}

}  // namespace

}  // namespace quavix

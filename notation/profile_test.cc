#include "notation/profile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quavix {

namespace {

TEST(Profiles, HoldTheListedPhonesEachWithASourceForEveryLimit) {
  const char* const listed[] = {"alcatel-302", "sendo",      "nokia-composer",
                                "nokia-3310",  "nokia-7110", "ems-imelody",
                                "esphome",     "bluejay",    "generic-rtttl"};
  for (const char* name : listed) {
    SCOPED_TRACE(name);
    const Profile* profile = FindProfile(name);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->name, name);
  }
  EXPECT_EQ(FindProfile("nokia"), nullptr);
  std::set<std::string_view> names;
  const std::set<std::string_view> notations = {"alcatel", "sendo", "rtttl", "nokia", "imelody"};
  for (const Profile& p : Profiles()) {
    SCOPED_TRACE(std::string(p.name));
    EXPECT_TRUE(names.insert(p.name).second);
    EXPECT_TRUE(notations.count(p.notation));
    EXPECT_FALSE(p.title.empty());
    // A number without a source would be invented; a source without a
    // number says nothing.
    EXPECT_EQ(Known(p.size_source), p.max_notes + p.max_chars + p.max_bytes > 0);
    EXPECT_EQ(Known(p.length_source), p.lengths != 0);
    if (Known(p.octave_source)) {
      EXPECT_LE(p.min_octave, p.max_octave);
    }
    EXPECT_EQ(Known(p.tempo_source), !p.tempo_steps.empty() || p.max_tempo > 0);
    EXPECT_EQ(Known(p.name_source), p.max_name > 0);
  }
}

TEST(Profiles, GiveTheNumbersOfTheirSources) {
  struct Case {
    const char* name;
    int notes, chars, bytes, min_octave, max_octave, name_length;
  };
  const Case cases[] = {
      {"alcatel-302", 0, 299, 0, 2, 3, 0},  {"nokia-composer", 50, 0, 0, 2, 4, 0},
      {"nokia-3310", 63, 0, 0, 1, 4, 10},   {"nokia-7110", 58, 0, 0, 1, 4, 10},
      {"ems-imelody", 0, 0, 128, -2, 6, 0}, {"esphome", 0, 0, 0, 1, 4, 15},
      {"bluejay", 62, 0, 0, 0, 0, 0},       {"generic-rtttl", 0, 0, 0, 1, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Profile& p = *FindProfile(c.name);
    EXPECT_EQ(p.max_notes, c.notes);
    EXPECT_EQ(p.max_chars, c.chars);
    EXPECT_EQ(p.max_bytes, c.bytes);
    EXPECT_EQ(p.min_octave, c.min_octave);
    EXPECT_EQ(p.max_octave, c.max_octave);
    EXPECT_EQ(p.max_name, c.name_length);
  }
  EXPECT_TRUE(FindProfile("nokia-composer")->size_source.only);
  EXPECT_FALSE(FindProfile("nokia-composer")->octave_source.only);
}

TEST(Profiles, BringATempoToTheNearestThePhonePlays) {
  struct Case {
    const char* name;
    int bpm, nearest;
  };
  const Case cases[] = {
      {"generic-rtttl", 125, 125},
      {"generic-rtttl", 120, 125},
      {"generic-rtttl", 118, 112},
      {"generic-rtttl", 1, 25},
      {"generic-rtttl", 5000, 900},
      {"generic-rtttl", 30, 31},
      // Between 40 and 45, and as near 31 as 35.
      {"generic-rtttl", 42, 40},
      {"generic-rtttl", 43, 45},
      {"generic-rtttl", 33, 31},
      {"nokia-3310", 300, 285},
      {"esphome", 300, 255},
      {"esphome", 255, 255},
      {"ems-imelody", 10, 25},
      {"ems-imelody", 901, 900},
      {"ems-imelody", 333, 333},
      // No tempo in the keypad text: nothing to bring.
      {"alcatel-302", 1000, 1000},
      {"bluejay", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bpm));
    const Profile& p = *FindProfile(c.name);
    EXPECT_EQ(NearestTempo(p, c.bpm), c.nearest);
    EXPECT_EQ(PlaysTempo(p, c.bpm), c.bpm == c.nearest);
  }
  // Every step is its own nearest, and the steps climb.
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(NearestTempo(*FindProfile("generic-rtttl"), kRtttlTempoSteps[i]),
              kRtttlTempoSteps[i]);
    if (i > 0) {
      EXPECT_LT(kRtttlTempoSteps[i - 1], kRtttlTempoSteps[i]);
    }
  }
}

TEST(Profiles, SayWhichLengthsAndOctavesThePhonePlays) {
  const Profile& keypad = *FindProfile("alcatel-302");
  const Profile& rtttl = *FindProfile("generic-rtttl");
  const Profile& bluejay = *FindProfile("bluejay");
  for (int length : {1, 2, 4, 8, 16, 32}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(PlaysLength(keypad, length), length >= 2 && length <= 8);
    EXPECT_TRUE(PlaysLength(rtttl, length));
    EXPECT_TRUE(PlaysLength(bluejay, length));  // nothing known, nothing refused
  }
  EXPECT_FALSE(PlaysLength(rtttl, 24));
  EXPECT_FALSE(PlaysLength(rtttl, 64));
  EXPECT_FALSE(PlaysOctave(keypad, 1));
  EXPECT_TRUE(PlaysOctave(keypad, 3));
  EXPECT_FALSE(PlaysOctave(keypad, 4));
  EXPECT_TRUE(PlaysOctave(bluejay, 9));
}

}  // namespace

}  // namespace quavix

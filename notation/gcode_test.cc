#include "notation/gcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "notation/rtttl.h"

namespace quavix {

namespace {

Tune Melody(const char* rtttl) {
  TuneRead read = ReadRtttl(rtttl);
  EXPECT_TRUE(read.ok()) << rtttl;
  return read.tune;
}

TEST(GcodeText, WritesOneToneANoteWithItsNameFirst) {
  EXPECT_EQ(GcodeText(Melody("Tune:d=4,o=5,b=125:c,8p,8a.,16c#6")),
            "; Tune: M300 S<hertz> P<milliseconds> a note, S0 a rest (Marlin, Klipper's M300 "
            "macro)\n"
            "M300 S523 P480\n"
            "M300 S0 P240\n"
            "M300 S880 P360\n"
            "M300 S1109 P120\n");
}

// Each note ends at the millisecond nearest to where it ends in the
// melody: the rounding is carried, and the whole lasts what the melody lasts.
TEST(GcodeText, CarriesTheRoundingSoThatTheWholeLastsAsLong) {
  // At 225 a minute an eighth lasts 133.33 ms, a triplet's 16th 44.44.
  const Tune tune = Melody("x:d=8,o=5,b=225:c,d,e,f,g,a,b,c6,d6");
  const std::string text = GcodeText(tune);
  EXPECT_NE(text.find("M300 S523 P133\nM300 S587 P134\nM300 S659 P133\n"), std::string::npos);
  long long sum = 0;
  double exact = 0;
  const std::regex line("M300 S([0-9]+) P([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator();
       ++it) {
    sum += std::stoll((*it)[2]);
  }
  for (const Note& note : tune.notes) exact += LengthSeconds(note, tune.tempo) * 1000;
  EXPECT_EQ(sum, std::llround(exact));
  EXPECT_EQ(sum, 1200);
}

// Marlin plays at most 5000 ms a tone: a longer note takes several lines of
// the same tone, a longer rest several silences.
TEST(GcodeText, PlaysALongNoteAsSeveralTones) {
  EXPECT_EQ(GcodeText(Melody("Slow:d=1,o=4,b=25:c.,p")),
            "; Slow: M300 S<hertz> P<milliseconds> a note, S0 a rest (Marlin, Klipper's M300 "
            "macro)\n"
            "M300 S262 P5000\nM300 S262 P5000\nM300 S262 P4400\n"
            "M300 S0 P5000\nM300 S0 P4600\n");
}

}  // namespace

}  // namespace quavix

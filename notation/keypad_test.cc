// The keypad writer, and the round trips between the notations.
#include "notation/keypad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "converter/melody.h"
#include "converter/testing/melody_sample.h"
#include "melody/fit.h"
#include "melody/session.h"
#include "notation/rtttl.h"
#include "notation/sendo.h"
#include "notation/testing/notes.h"

namespace quavix {

namespace {

TEST(KeypadText, WritesOneTokenPerNoteOrRest) {
  struct Case {
    const char* sendo;
    const char* keypad;
  };
  const Case cases[] = {
      {"4c2 2#d2 8e3 4- ", "1 2#8 3*88 0"},
      {"4c2 4d2 4e2 4f2 4g2 4a2 4b2 ", "1 2 3 4 5 6 7"},
      {"8#g3 2#a3 2b3 4- 2- 8- ", "5#*88 6#*8 7*8 0 08 088"},
      {"4#e2 8#b3 ", "3# 7#*88"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeypadText(Notes(c.sendo)), c.keypad) << c.sendo;
}

// The Sendo text of `keypad` written as keypad text and converted again:
// what the window gives for the written text.
void ExpectRoundTrip(const std::string& keypad) {
  const std::string sendo(ConvertMelody(keypad));
  const TuneRead read = ReadSendo(sendo);
  ASSERT_TRUE(read.ok()) << sendo;
  const std::string written = KeypadText(read.tune.notes);
  const std::string again(ConvertMelody(written));
  if (written.size() <= kMelodyMaxChars) {
    ASSERT_EQ(again, sendo) << keypad << " -> " << written;
    // The written text is its own canonical form.
    ASSERT_EQ(KeypadText(ReadSendo(again).tune.notes), written);
  } else {
    // Canonical text can be longer than a dense one ("188188" is "188 188"):
    // the window then converts the tokens that fit, and the rest is lost.
    ASSERT_EQ(sendo.compare(0, again.size(), again), 0) << keypad << " -> " << written;
    ASSERT_LT(again.size(), sendo.size());
  }
}

TEST(KeypadText, RoundTripsEveryShortKeypadText) {
  const std::string alphabet = "017#*8 x\n";
  std::string text;
  // Every text of up to 5 characters over the alphabet, in counting order.
  std::vector<std::size_t> digits;
  for (std::size_t length = 0; length <= 5; ++length) {
    digits.assign(length, 0);
    for (;;) {
      text.clear();
      for (std::size_t d : digits) text += alphabet[d];
      ExpectRoundTrip(text);
      if (testing::Test::HasFatalFailure()) return;
      std::size_t k = 0;
      while (k < length && ++digits[k] == alphabet.size()) digits[k++] = 0;
      if (k == length) break;
    }
  }
}

TEST(KeypadText, RoundTripsRandomKeypadTexts) {
  std::mt19937 rng(302);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = RandomText(rng, "012345678#*88  9\r\nx\xE9", 320);
    ExpectRoundTrip(text);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// A note read from RTTTL as the MIDI note it sounds, its length and dot, as
// "MIDI/LENGTH[.]" or "p/LENGTH[.]".
std::string Sounded(const Note& n) {
  std::string text = n.rest ? std::string("p")
                            : std::to_string(12 * (n.octave + 4) + SemitoneOf(n.letter) + n.sharp);
  text += '/' + std::to_string(n.length);
  if (n.dots == 1) text += '.';
  return text;
}

TEST(KeypadText, RoundTripsRandomRtttlInsideThePhonesRange) {
  std::mt19937 rng(304);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  auto one_of = [&](std::string_view options) { return options[rng() % options.size()]; };
  const int lengths[] = {2, 4, 8};
  for (int round = 0; round < 2000; ++round) {
    const int length = lengths[rng() % 3];
    const int octave = 5 + static_cast<int>(rng() % 2);
    const int tempo = 25 + static_cast<int>(rng() % 876);
    std::string name = chance(80) ? "Tune" + std::to_string(round) : "";
    std::string text = name + ":";
    std::string settings[] = {"d=" + std::to_string(length), "o=" + std::to_string(octave),
                              "b=" + std::to_string(tempo)};
    std::shuffle(std::begin(settings), std::end(settings), rng);
    bool first = true;
    for (const std::string& s : settings) {
      if (chance(30)) continue;
      if (!first) text += ',';
      first = false;
      text += s;
    }
    text += ':';
    const int notes = static_cast<int>(rng() % 60);
    for (int k = 0; k < notes; ++k) {
      if (k > 0) text += chance(20) ? " , " : ",";
      if (chance(50)) text += std::to_string(lengths[rng() % 3]);
      const char letter = one_of("cdefgabhp");
      text += chance(20) ? static_cast<char>(std::toupper(letter)) : letter;
      if (letter != 'p' && letter != 'b' && letter != 'h' && letter != 'e' && chance(30))
        text += '#';
      if (letter != 'p' && chance(50)) text += one_of("56");
    }
    SCOPED_TRACE(text);
    const TuneRead read = ReadRtttl(text);
    ASSERT_TRUE(read.ok());
    const FittedMelody fitted = Fit(read.tune.notes, kPhonesTarget);
    ASSERT_EQ(fitted.counts.changed, 0);

    // The keypad text, converted as the window converts it, and the notes
    // written as RTTTL again.
    const std::string keypad = KeypadText(fitted.notes);
    const std::string sendo = keypad.size() <= kMelodyMaxChars ? std::string(ConvertMelody(keypad))
                                                               : SendoText(fitted.notes);
    ASSERT_EQ(sendo, SendoText(fitted.notes));
    const std::string line = RtttlLine(read.tune.name, Notes(sendo), read.tune.tempo);
    const TuneRead back = ReadRtttl(line);
    ASSERT_TRUE(back.ok()) << line;
    EXPECT_EQ(back.tune.name, RtttlName(read.tune.name));
    EXPECT_EQ(back.tune.tempo, read.tune.tempo);
    ASSERT_EQ(back.tune.notes.size(), read.tune.notes.size()) << line;
    for (std::size_t k = 0; k < read.tune.notes.size(); ++k)
      ASSERT_EQ(Sounded(back.tune.notes[k]), Sounded(read.tune.notes[k]))
          << line << ", note " << k + 1;
  }
}

TEST(KeypadText, EliseWrittenAsRtttlReadsBackAsItsSendoText) {
  std::ifstream in(QUAVIX_ELISE, std::ios::binary);
  std::ostringstream elise;
  elise << in.rdbuf();
  ASSERT_FALSE(elise.str().empty()) << QUAVIX_ELISE;
  const std::string sendo(ConvertMelody(elise.str()));
  // Its 30 groups of keys are 30 notes and rests.
  ASSERT_EQ(std::count(sendo.begin(), sendo.end(), ' '), 30);

  const std::string line = RtttlLine("elise", Notes(sendo), kDefaultTempo);
  const TuneRead read = ReadRtttl(line);
  ASSERT_TRUE(read.ok()) << line;
  const FittedMelody fitted = Fit(read.tune.notes, kPhonesTarget);
  EXPECT_EQ(fitted.counts.changed, 0);
  EXPECT_EQ(SendoText(fitted.notes), sendo);
  EXPECT_EQ(ConvertMelody(KeypadText(fitted.notes)), sendo);
}

}  // namespace

}  // namespace quavix

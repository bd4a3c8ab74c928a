// The Nokia Composer notations against gammu's (Debian's phone manager):
// for melodies written in RTTTL, `gammu nokiacomposer` prints the Composer's
// screen and the keys to press. Ours read them as the notes of the melody,
// and write the same keys byte for byte and the same screen ("b" where gammu
// writes "h"); quavix-convert makes the same of the same RTTTL file. And
// quavix-convert's ringing tones against gammu's, both ways.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "notation/nokia.h"
#include "notation/nokia_keys.h"
#include "notation/testing/composer_sample.h"
#include "notation/testing/gammu.h"

namespace quavix {

namespace {

// gammu prints on one line each what follows these.
constexpr char kScreenLead[] = "should look: ";
constexpr char kKeysLead[] = "please press: ";

// What gammu prints for the RTTTL file `path`; empty when it failed. gammu
// can spin on notes outside the Composer's octaves: it runs under a timeout,
// and only the first bytes of what it prints are kept.
std::string GammuComposer(const std::string& path) {
  const std::string command = "timeout 20 gammu nokiacomposer '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < (1 << 16))
    out.append(buffer, got);
  return pclose(pipe) == 0 ? out : std::string();
}

// What quavix-convert prints with `arguments`; empty when it fails.
std::string Output(const std::string& arguments) {
  const std::string command = std::string("'") + QUAVIX_CONVERT + "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  return pclose(pipe) == 0 ? out : std::string();
}

// The text after `lead` up to the end of its line, its last space left out.
std::string LineAfter(const std::string& out, const char* lead) {
  const std::size_t start = out.find(lead);
  if (start == std::string::npos) return {};
  std::size_t end = out.find('\n', start);
  std::string line =
      out.substr(start + std::strlen(lead),
                 end == std::string::npos ? std::string::npos : end - start - std::strlen(lead));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

TEST(ComposerAgainstGammu, SameNotesSameKeysSameScreen) {
  if (!testing::HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  // The process's own file: other builds may run this test at the same time.
  const std::string path =
      ::testing::TempDir() + "composer_gammu" + std::to_string(getpid()) + ".txt";
  std::mt19937 random(2026);
  for (int round = 0; round < 40; ++round) {
    std::vector<Note> notes =
        testing::ComposerSample(random, 1 + round % static_cast<int>(kComposerMaxNotes));
    // gammu leaves out a rest that starts a melody.
    notes[0].rest = false;
    notes[0].letter = 'g';
    notes[0].octave = kComposerMinOctave + round % 3;
    testing::WriteFile(path, testing::GammuRtttl(notes, 125));
    const std::string out = GammuComposer(path);
    SCOPED_TRACE(testing::GammuRtttl(notes, 125));
    ASSERT_FALSE(out.empty()) << "gammu failed";
    const std::string screen = LineAfter(out, kScreenLead);
    const std::string keys = LineAfter(out, kKeysLead);

    const TuneRead from_screen = ReadNokiaText(screen);
    ASSERT_TRUE(from_screen.ok()) << screen << ": " << from_screen.error.token;
    EXPECT_EQ(from_screen.tune.notes, notes) << screen;
    const TuneRead from_keys = ReadNokiaKeys(keys);
    ASSERT_TRUE(from_keys.ok()) << keys << ": " << from_keys.error.token;
    EXPECT_EQ(from_keys.tune.notes, notes) << keys;

    EXPECT_EQ(NokiaKeys(notes), keys);
    std::string gammu_screen = screen;
    for (std::size_t i = 0; i + 1 < gammu_screen.size(); ++i) {
      if (gammu_screen[i] == 'h' && gammu_screen[i + 1] >= '1' && gammu_screen[i + 1] <= '3')
        gammu_screen[i] = 'b';
    }
    EXPECT_EQ(NokiaText(notes), gammu_screen);

    // quavix-convert reads the same RTTTL file into the same screen and keys.
    EXPECT_EQ(Output("--from=rtttl -f nokia '" + path + "'"), gammu_screen + "\n");
    EXPECT_EQ(Output("--from=rtttl -f nokia-keys '" + path + "'"), keys + "\n");
  }
}

// The ringing tones that quavix-convert writes and reads, through gammu:
// ours read by gammu as the melody's notes, gammu's read by ours so.
TEST(RingingTonesAgainstGammu, QuavixConvertAndGammuAgree) {
  if (!testing::HaveGammu()) GTEST_SKIP() << "gammu is not installed";
  const std::string stem = ::testing::TempDir() + "tone" + std::to_string(getpid());
  const std::string rtttl = stem + ".txt";
  std::mt19937 random(23040);
  for (int round = 0; round < 20; ++round) {
    std::vector<Note> notes = testing::ComposerSample(random, 1 + round * 2);
    notes[0].rest = false;
    notes[0].letter = 'c';
    testing::WriteFile(rtttl, testing::GammuRtttl(notes, 125));
    SCOPED_TRACE(testing::GammuRtttl(notes, 125));
    // gammu's ringing tone, read by quavix-convert.
    ASSERT_FALSE(testing::GammuCopy(rtttl, stem + "g.ott").empty());
    EXPECT_EQ(Output("--from=ott -f nokia '" + stem + "g.ott'"), NokiaText(notes) + "\n");
    // Ours, read by gammu and written again as RTTTL: the same notes.
    ASSERT_EQ(Output("--from=rtttl -o '" + stem + "q.ott' '" + rtttl + "'"), "");
    std::string line = testing::GammuCopy(stem + "q.ott", stem + "q.txt");
    ASSERT_FALSE(line.empty());
    // gammu writes a style setting that RTTTL does not have.
    const std::size_t style = line.find(",s=");
    if (style != std::string::npos) line.erase(style, 4);
    testing::WriteFile(stem + "q.txt", line);
    EXPECT_EQ(Output("--from=rtttl -f nokia '" + stem + "q.txt'"), NokiaText(notes) + "\n") << line;
  }
  for (const char* end : {".txt", "g.ott", "q.ott", "q.txt"}) std::remove((stem + end).c_str());
}

}  // namespace

}  // namespace quavix

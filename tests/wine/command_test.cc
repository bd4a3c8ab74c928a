// The commands of the main window: "Générer" converts the upper box into the
// lower one, other ids do nothing.

#include <gtest/gtest.h>

#include <string>

#include "converter/melody.h"
#include "tests/wine/shared_quavix.h"

namespace {

// Drives the main window of a program shared between tests: text goes into the input box, a click
// or a WM_COMMAND message is sent, and the output box is read back. Sent messages return only once
// handled, so the result can be read at once. As the boxes keep their text from one test to the
// next, tests set the input before they convert. Expected texts come from ConvertMelody called in
// the test itself, or are written out.
class Commands : public SharedQuavixTest {
 protected:
  // Presses "Générer" as a click would.
  static void PressGenerate() { SendMessageA(quavix_->control(ID_GENERATE), BM_CLICK, 0, 0); }
  static std::string Output() { return WindowText(quavix_->output()); }
};

TEST_F(Commands, CodePageIsWindows1252) {
  // The texts below hold Windows-1252 letters, passed as ANSI bytes.
  EXPECT_EQ(GetACP(), 1252u);
}

// `name` becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct Melody {
  const char* name;
  std::string text;
};

// GoogleTest finds this by the argument's type and shows the short name in its messages in place
// of the whole melody.
void PrintTo(const Melody& melody, std::ostream* os) {
  *os << melody.name;
}

class Generate : public Commands, public testing::WithParamInterface<Melody> {};

TEST_P(Generate, ShowsTheConvertedMelodyAndKeepsTheInput) {
  const std::string& text = GetParam().text;
  const std::string expected(quavix::ConvertMelody(text));
  SetText(quavix_->input(), text);
  PressGenerate();
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(WindowText(quavix_->input()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Melodies, Generate,
    testing::Values(Melody{"Example", "1 2#8 3*88 0"}, Melody{"AllMarks", "5#*88 6#*8 7*8"},
                    Melody{"Rests", "0 08 088 0# 01 0*1"}, Melody{"Separators", "12 18x2 1882 1*#"},
                    Melody{"Lines", "1 2 3\r\n4 5 6\r\n7 0"}, Melody{"NoToken", "9 8 # *"},
                    Melody{"Windows1252",
                           "M\xE9lodie \xAB 1 2#8 \xBB \xE7"
                           "a 3*88 \xE0 4\xFF"},
                    Melody{"Longest", std::string(299, '1')},
                    Melody{"Tokens299",
                           [] {
                             // Each round adds six characters, so the loop stops at 300. The cut
                             // to 299 drops only the last space and leaves fifty whole notes.
                             std::string text;
                             while (text.size() < 299) text += "4#*88 ";
                             return text.substr(0, 299);
                           }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ExampleGivesItsSendoText) {
  SetText(quavix_->input(), "1 2#8 3*88 0");
  PressGenerate();
  EXPECT_EQ(Output(), "4c2 2#d2 8e3 4- ");
}

TEST_F(Commands, EmptyInputEmptiesTheOutput) {
  SetText(quavix_->input(), "1 2 3");
  PressGenerate();
  // The output must hold something first, or the empty text at the end would prove nothing.
  ASSERT_NE(Output(), "");
  SetText(quavix_->input(), "");
  PressGenerate();
  EXPECT_EQ(Output(), "");
}

TEST_F(Commands, SecondPressGivesTheSameResult) {
  const std::string text = "1 2#8 3*88 0 5#*88";
  SetText(quavix_->input(), text);
  PressGenerate();
  const std::string first = Output();
  PressGenerate();
  EXPECT_EQ(Output(), first);
  EXPECT_EQ(Output(), std::string(quavix::ConvertMelody(text)));
  EXPECT_EQ(WindowText(quavix_->input()), text);
}

TEST_F(Commands, ConvertsOnlyTheFirst299Characters) {
  // 298 spaces, then a note whose marks and a second note lie past
  // character 299: all of it would give "8c3 4d2 ".
  const std::string text = std::string(298, ' ') + "1*88 2";
  SetText(quavix_->input(), text);
  PressGenerate();
  // The 1 is character 299, so it is read without its marks: plain length 4 and octave 2.
  EXPECT_EQ(Output(), "4c2 ");
  EXPECT_EQ(Output(), std::string(quavix::ConvertMelody(text.substr(0, 299))));
  // The box still holds all 304 characters: the limit applies to the conversion, not to what the
  // input box keeps.
  EXPECT_EQ(WindowText(quavix_->input()), text);
}

TEST_F(Commands, IdIsTheLowWordOfTheFirstParameter) {
  SetText(quavix_->input(), "3*88");
  SetText(quavix_->output(), "");
  // The high word is 1 here, where a button click has BN_CLICKED, which is 0. The conversion must
  // run all the same.
  EXPECT_EQ(SendMessageA(quavix_->window(), WM_COMMAND, MAKEWPARAM(ID_GENERATE, 1), 0), 0);
  EXPECT_EQ(Output(), "8e3 ");
}

class OtherId : public Commands, public testing::WithParamInterface<int> {};

TEST_P(OtherId, DoesNothingAndReturnsZero) {
  SetText(quavix_->input(), "1 2 3");
  // A text that no conversion gives: if the id started one, this would be overwritten.
  SetText(quavix_->output(), "avant");
  EXPECT_EQ(SendMessageA(quavix_->window(), WM_COMMAND, MAKEWPARAM(GetParam(), BN_CLICKED), 0), 0);
  EXPECT_EQ(Output(), "avant");
  EXPECT_EQ(WindowText(quavix_->input()), "1 2 3");
  // A box may come up late, so its absence is accepted only after 300 ms.
  EXPECT_EQ(WaitForTopLevel(quavix_->pid(), "#32770", 300), nullptr) << "a box came up";
  EXPECT_EQ(quavix_->WaitForExit(0), DWORD{STILL_ACTIVE});
}

// 1 and 2 are also IDOK and IDCANCEL, ID_INPUT belongs to a control of the window itself, and
// 0xFFFF is the largest id a low word can hold.
INSTANTIATE_TEST_SUITE_P(Ids, OtherId,
                         testing::Values(0, 1, 2, 99, 101, 102, 105, ID_INPUT, 0xFFFF));

}  // namespace

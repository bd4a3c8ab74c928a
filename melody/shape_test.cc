#include "melody/shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/imelody.h"
#include "notation/keypad.h"

namespace quavix {

namespace {

Note At(char letter, int octave, int length = 4) {
  Note note;
  note.letter = letter;
  note.octave = octave;
  note.length = length;
  return note;
}

Tune TuneOf(std::vector<Note> notes) {
  Tune tune;
  tune.notes = std::move(notes);
  for (std::size_t i = 0; i < tune.notes.size(); ++i) tune.offsets.push_back(4 * i);
  return tune;
}

TEST(Shape, MovesTheWholeTuneAndLeavesTheFoldToTheNotation) {
  const Tune tune = TuneOf({At('c', 2), At('e', 3), At('b', 3)});
  ShapeOutcome outcome;
  ShapeRequest request;
  request.semitones = 13;
  const Tune moved = Shape(tune, request, &outcome);
  // c and 13 semitones: the c sharp of the octave above.
  Note c_sharp = At('c', 3);
  c_sharp.sharp = true;
  EXPECT_EQ(moved.notes, (std::vector<Note>{c_sharp, At('f', 4), At('c', 5)}));
  EXPECT_FALSE(outcome.shifted);
  EXPECT_EQ(moved.offsets, tune.offsets);
  // And back again.
  request.semitones = -13;
  EXPECT_EQ(Shape(moved, request, &outcome).notes, tune.notes);
}

TEST(Shape, ShiftsIntoTheNotationsOctavesOrThePhones) {
  // An RTTTL tune of octaves 6 and 7 (3 and 4 here) for the Sendo phones.
  const Tune tune = TuneOf({At('c', 3), At('e', 4), At('g', 4), At('c', 4)});
  ShapeRequest request;
  request.octaves = OctaveFit::kShift;
  request.min_octave = 2;
  request.max_octave = 3;
  ShapeOutcome outcome;
  Tune shaped = Shape(tune, request, &outcome);
  EXPECT_TRUE(outcome.shifted);
  EXPECT_EQ(outcome.shift.octaves, -1);
  EXPECT_EQ(outcome.shift.inside, 4);
  EXPECT_EQ(shaped.notes, (std::vector<Note>{At('c', 2), At('e', 3), At('g', 3), At('c', 3)}));
  // For the Nokia Composer (its octaves 1 to 3, 2 to 4 here) it fits as it is.
  request.phone = FindProfile("nokia-composer");
  shaped = Shape(tune, request, &outcome);
  EXPECT_EQ(outcome.shift.octaves, 0);
  EXPECT_EQ(shaped.notes, tune.notes);
  // With a phone and the fold, what is outside is folded and counted.
  request.octaves = OctaveFit::kFold;
  request.semitones = 12;
  shaped = Shape(tune, request, &outcome);
  EXPECT_FALSE(outcome.shifted);
  EXPECT_EQ(outcome.phone.lowered, 3);
  EXPECT_EQ(shaped.notes, (std::vector<Note>{At('c', 4), At('e', 4), At('g', 4), At('c', 4)}));
}

TEST(Shape, CutsThePhonesMostNotesAndKeepsTheirPlaces) {
  std::vector<Note> notes(70, At('a', 2));
  ShapeRequest request;
  request.phone = FindProfile("nokia-3310");
  ShapeOutcome outcome;
  const Tune shaped = Shape(TuneOf(notes), request, &outcome);
  EXPECT_EQ(shaped.notes.size(), 63u);
  EXPECT_EQ(shaped.offsets.size(), 63u);
  EXPECT_EQ(outcome.phone.dropped, 7);
}

TEST(WriteToFit, CutsNotesFromTheEndUntilTheTextFits) {
  // 299 characters of keypad keys: "1 " is two a note, so 150 notes fit.
  const Profile& keypad = *FindProfile("alcatel-302");
  auto keys = [](const Tune& tune) { return KeypadText(tune.notes); };
  for (std::size_t count : {149u, 150u, 151u, 400u}) {
    SCOPED_TRACE(count);
    const Tune tune = TuneOf(std::vector<Note>(count, At('c', 2)));
    const FittedText fitted = WriteToFit(tune, keypad, keys);
    EXPECT_EQ(fitted.size, KeypadText(tune.notes).size());
    EXPECT_LE(fitted.text.size(), 299u);
    EXPECT_EQ(fitted.dropped, count > 150 ? static_cast<int>(count) - 150 : 0);
    EXPECT_EQ(fitted.text, KeypadText(std::vector<Note>(count - fitted.dropped, At('c', 2))));
  }
  // An EMS message holds 128 bytes of iMelody.
  const Profile& ems = *FindProfile("ems-imelody");
  auto imelody = [](const Tune& tune) { return WriteImelody(tune).text; };
  const Tune long_tune = TuneOf(std::vector<Note>(100, At('d', 2, 8)));
  const FittedText fitted = WriteToFit(long_tune, ems, imelody);
  EXPECT_GT(fitted.size, 128u);
  EXPECT_LE(fitted.text.size(), 128u);
  EXPECT_GT(fitted.dropped, 0);
  // One note more would not fit.
  Tune one_more = long_tune;
  one_more.notes.resize(100 - fitted.dropped + 1);
  EXPECT_GT(imelody(one_more).size(), 128u);
  // No limit: the whole text.
  EXPECT_EQ(WriteToFit(long_tune, *FindProfile("generic-rtttl"), imelody).dropped, 0);
}

}  // namespace

}  // namespace quavix

/*
 * Checks the profile table from three sides: the consistency of each entry, chosen numbers
 * repeated here by hand, and the answers of the lookup, tempo, length and octave functions. The
 * last test renders the whole table as Markdown and compares it with the README character for
 * character, so a changed profile fails until the README says the same. Profiles are fetched by
 * name and dereferenced directly in most tests; only the first one checks for nullptr, so a
 * renamed profile crashes the others instead of failing them cleanly.
 */
#include "notation/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quavix {

namespace {

TEST(Profiles, HoldTheListedPhonesEachWithASourceForEveryLimit) {
  const char* const listed[] = {"alcatel-302",   "sendo",        "nokia-composer", "nokia-3310",
                                "nokia-7110",    "ems-imelody",  "esphome",        "bluejay",
                                "generic-rtttl", "flipper-zero", "arduino-uno",    "marlin"};
  for (const char* name : listed) {
    SCOPED_TRACE(name);
    const Profile* profile = FindProfile(name);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->name, name);
  }
  // A shared beginning is not enough: several names start with "nokia", but the lookup needs the
  // whole name.
  EXPECT_EQ(FindProfile("nokia"), nullptr);
  std::set<std::string_view> names;
  const std::set<std::string_view> notations = {"alcatel", "sendo",   "rtttl",   "nokia",
                                                "imelody", "flipper", "arduino", "gcode"};
  for (const Profile& p : Profiles()) {
    SCOPED_TRACE(std::string(p.name));
    // insert gives false in second for a name already seen, so this catches duplicates, of which a
    // lookup by name could reach only one.
    EXPECT_TRUE(names.insert(p.name).second);
    EXPECT_TRUE(notations.count(p.notation));
    EXPECT_FALSE(p.title.empty());
    // A number without a source would be invented; a source without a
    // number says nothing.
    EXPECT_EQ(Known(p.size_source), p.max_notes + p.max_chars + p.max_bytes > 0);
    EXPECT_EQ(Known(p.length_source), p.lengths != 0);
    // Octaves can't be tied to a non-zero number as the other limits are, since 0 and negative
    // octaves are valid; only their order is checked.
    if (Known(p.octave_source)) {
      EXPECT_LE(p.min_octave, p.max_octave);
    }
    EXPECT_EQ(Known(p.tempo_source), !p.tempo_steps.empty() || p.max_tempo > 0);
    EXPECT_EQ(Known(p.name_source), p.max_name > 0);
    EXPECT_EQ(Known(p.frequency_source), p.max_hz > 0);
    EXPECT_LE(p.min_hz, p.max_hz);
  }
}

TEST(Profiles, GiveTheNumbersOfTheirSources) {
  struct Case {
    const char* name;
    int notes, chars, bytes, min_octave, max_octave, name_length;
  };
  // A 0 in the size and name columns means that the profile sets no such limit; in the octave
  // columns it can also be a real octave.
  const Case cases[] = {
      {"alcatel-302", 0, 299, 0, 2, 3, 0},  {"nokia-composer", 50, 0, 0, 2, 4, 0},
      {"nokia-3310", 63, 0, 0, 1, 4, 10},   {"nokia-7110", 58, 0, 0, 1, 4, 10},
      {"ems-imelody", 0, 0, 128, -2, 6, 0}, {"esphome", 0, 0, 0, 1, 4, 15},
      {"bluejay", 62, 0, 0, 0, 0, 0},       {"generic-rtttl", 0, 0, 0, 1, 4, 10},
      {"flipper-zero", 0, 0, 0, -2, 13, 0}, {"arduino-uno", 450, 0, 0, 0, 0, 0},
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
  // The flag belongs to each source, not to the profile: the Composer's note count rests on one
  // source while its octaves are confirmed by another.
  EXPECT_TRUE(FindProfile("nokia-composer")->size_source.only);
  EXPECT_FALSE(FindProfile("nokia-composer")->octave_source.only);
}

TEST(Profiles, BringATempoToTheNearestThePhonePlays) {
  struct Case {
    const char* name;
    int bpm, nearest;
  };
  // With steps the smaller distance wins: 120 is 8 from 112 and 5 from 125, so it becomes 125,
  // while 118 is 6 from 112 and 7 from 125 and becomes 112. With a range the tempo is clamped: 300
  // becomes 255 for esphome, and 333 stays for ems-imelody.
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
    // Ties the two functions together: a tempo is played exactly when it is its own nearest, which
    // also holds for profiles that say nothing of tempos.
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
  // Two different refusals: 24 is no power of two, so it has no bit of its own, while 64 has one
  // that this profile leaves unset.
  EXPECT_FALSE(PlaysLength(rtttl, 24));
  EXPECT_FALSE(PlaysLength(rtttl, 64));
  EXPECT_FALSE(PlaysOctave(keypad, 1));
  EXPECT_TRUE(PlaysOctave(keypad, 3));
  EXPECT_FALSE(PlaysOctave(keypad, 4));
  EXPECT_TRUE(PlaysOctave(bluejay, 9));
}

// The README's table of profiles, one row each, as the table holds them.
std::string ReadmeTable() {
  std::string table =
      "| `--phone` | what | reads | takes | lengths | octaves | tempos | name | sources |\n"
      "|---|---|---|---|---|---|---|---|---|\n";
  for (const Profile& p : Profiles()) {
    auto range = [](int low, int high) { return std::to_string(low) + "-" + std::to_string(high); };
    std::string takes = "—";
    // The cell shows one size: a later non-zero number replaces an earlier one, so bytes win over
    // characters and characters over notes.
    if (p.max_notes) takes = std::to_string(p.max_notes) + " notes";
    if (p.max_chars) takes = std::to_string(p.max_chars) + " characters";
    if (p.max_bytes) takes = std::to_string(p.max_bytes) + " bytes";
    std::string lengths = "—";
    if (Known(p.length_source)) {
      lengths.clear();
      // Doubling visits 1, 2, 4, 8, 16 and 32, giving "2 4 8" for the keypad. Lengths 64 and 128
      // never appear in the table, even for a profile that plays them.
      for (int length = 1; length <= 32; length *= 2) {
        if (!PlaysLength(p, length)) continue;
        lengths += (lengths.empty() ? "" : " ") + std::to_string(length);
      }
      if (p.max_dots == 1) lengths += ", dotted";
      if (p.max_dots == 2) lengths += ", dotted twice";
      if (p.triplets) lengths += ", triplets";
    }
    std::string octaves = "—";
    if (Known(p.octave_source)) {
      // Profiles count octaves as Note does, but the README shows what a user would type: 1 to 4
      // becomes 4-7 in RTTTL, and -2 to 6 becomes *0 to *8 in iMelody.
      const int low = OctaveAsWritten(p.notation, p.min_octave);
      const int high = OctaveAsWritten(p.notation, p.max_octave);
      octaves = p.notation == "imelody"
                    ? "`*" + std::to_string(low) + "` to `*" + std::to_string(high) + "`"
                    : range(low, high);
    }
    // Frequencies share the octaves column: they replace the dash when no octaves are known and
    // otherwise follow them after a comma.
    if (Known(p.frequency_source)) {
      const std::string hertz = range(p.min_hz, p.max_hz) + " Hz";
      octaves = octaves == "—" ? hertz : octaves + ", " + hertz;
    }
    std::string tempos = "—";
    // The steps must be tested first, because a profile with steps has a known tempo source too
    // and would otherwise be shown as a range.
    if (!p.tempo_steps.empty()) {
      tempos = "the " + std::to_string(p.tempo_steps.size()) + " RTTTL steps";
    } else if (Known(p.tempo_source)) {
      // INT_MAX stands for no upper end, so only the lowest tempo is written.
      tempos = p.max_tempo == INT_MAX ? "from " + std::to_string(p.min_tempo)
                                      : range(p.min_tempo, p.max_tempo);
    }
    const std::string name = p.max_name ? std::to_string(p.max_name) : "—";
    // Each source once, with what it gives, and whether it is the only one.
    std::vector<std::pair<std::string, std::string>> sources;
    // The order matters, since the loop below merges a field only into the group just before it. A
    // source that returns after a different one is cited again.
    const std::pair<const char*, const ProfileSource*> fields[] = {
        {"size", &p.size_source},      {"lengths", &p.length_source},
        {"octaves", &p.octave_source}, {"tempos", &p.tempo_source},
        {"name", &p.name_source},      {"frequencies", &p.frequency_source}};
    for (const auto& [field, source] : fields) {
      if (!Known(*source)) continue;
      // The suffix takes part in the comparison, so one document stays in two groups when it is
      // the only source for one field but not for the other.
      const std::string where = std::string(source->where) + (source->only ? " (only source)" : "");
      if (!sources.empty() && sources.back().second == where) {
        sources.back().first += std::string(", ") + field;
      } else {
        sources.emplace_back(field, where);
      }
    }
    std::string cited;
    for (const auto& [fields_given, where] : sources) {
      cited += (cited.empty() ? "" : "; ") + fields_given + ": " + where;
    }
    table += "| `" + std::string(p.name) + "` | " + std::string(p.title) + " | " +
             std::string(p.notation) + " | " + takes + " | " + lengths + " | " + octaves + " | " +
             tempos + " | " + name + " | " + cited + " |\n";
  }
  return table;
}

TEST(Profiles, AreTheReadmesTable) {
  std::ifstream file(QUAVIX_README);
  std::stringstream readme;
  readme << file.rdbuf();
  const std::string text = readme.str();
  const std::string header = "| `--phone` |";
  const std::size_t start = text.find(header);
  // Has to stop the test here, as substr would throw on npos. A README that could not be opened
  // leaves the text empty and ends here too.
  ASSERT_NE(start, std::string::npos) << "no table of profiles in the README";
  // The table ends at the first blank line. Adding 1 keeps the newline of the last row, which
  // ReadmeTable writes after every row as well.
  const std::size_t end = text.find("\n\n", start);
  EXPECT_EQ(text.substr(start, end + 1 - start), ReadmeTable());
}

}  // namespace

}  // namespace quavix

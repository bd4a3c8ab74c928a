// The C API: the keypad conversion as the window's, the errors as data and
// in words, the arguments it refuses, the tables, and several threads at
// once. What it writes beside quavix-convert: tests/cli/library_test.cc.
#include "lib/quavix.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "converter/melody.h"

namespace {

// A conversion's output and its messages, or its status alone.
struct Converted {
  int status = 0;
  std::string output;
  // The five vectors from here on run in parallel: index i in each describes the same outcome.
  std::vector<quavix_outcome> outcomes;
  std::vector<std::string> messages;
  std::vector<std::string> tokens;
  std::vector<std::vector<long long>> numbers;
  std::vector<std::string> reasons;
};

// Copies everything the checks need out of the result and frees it before returning, so a test can
// compare conversions without keeping a handle alive.
Converted Convert(const std::string& input, const quavix_options& options) {
  Converted converted;
  quavix_result* result = nullptr;
  converted.status = quavix_convert(input.data(), input.size(), &options, &result);
  // An argument or memory error gives no result, so the status is then the one field that means
  // anything. A read or write error does give one, and goes on to have its outcomes copied.
  if (result == nullptr) return converted;
  size_t size = 0;
  const unsigned char* output = quavix_result_output(result, &size);
  converted.output.assign(reinterpret_cast<const char*>(output), size);
  for (size_t i = 0; i < quavix_result_outcome_count(result); ++i) {
    const quavix_outcome* outcome = quavix_result_outcome(result, i);
    converted.outcomes.push_back(*outcome);
    converted.messages.emplace_back(outcome->message);
    // The token is copied by its stated size rather than up to a NUL, so a wrong token_size shows
    // up as a wrong string.
    converted.tokens.emplace_back(outcome->token, outcome->token_size);
    converted.reasons.emplace_back(outcome->reason);
    converted.numbers.emplace_back(outcome->numbers, outcome->numbers + outcome->number_count);
    // Nothing it points to outlives the result.
    converted.outcomes.back().token = converted.outcomes.back().reason = nullptr;
    // The copied struct still holds the library's pointers. With these cleared too, a test has to
    // use the copies in the other vectors.
    converted.outcomes.back().message = nullptr;
    converted.outcomes.back().numbers = nullptr;
  }
  // The index just past the last outcome must give NULL, also when there are no outcomes and that
  // index is 0.
  EXPECT_EQ(quavix_result_outcome(result, quavix_result_outcome_count(result)), nullptr);
  quavix_result_free(result);
  return converted;
}

std::string Keypad(const std::string& keys) {
  quavix_result* result = nullptr;
  EXPECT_EQ(quavix_convert_keypad(keys.data(), keys.size(), &result), QUAVIX_OK);
  size_t size = 0;
  const unsigned char* output = quavix_result_output(result, &size);
  std::string text(reinterpret_cast<const char*>(output), size);
  // Reads one byte past the stated size, where the header promises a NUL that the size does not
  // count.
  EXPECT_EQ(output[size], '\0');
  EXPECT_EQ(quavix_result_outcome_count(result), 0u);
  quavix_result_free(result);
  return text;
}

TEST(Library, KeypadIsTheWindowsConversion) {
  // The seed is fixed, so every run tries the same texts and a failure can be repeated.
  std::mt19937 random(33);
  // The lengths 299 and 300 stand on either side of the window's limit; the last text goes far
  // past it and ends in keys that must have no effect.
  std::vector<std::string> texts = {"", "1 2#8 3*88 0", std::string(299, '1'),
                                    std::string(300, '1'), std::string(1000, '7') + "#*8"};
  // Beside the keys there are blanks, line breaks, letters and a lone 0xE9 byte, which is not
  // valid UTF-8, so input that is no melody is compared too.
  const std::string keys = "0123456789#*8 \t\r\nabc\xE9";
  for (int i = 0; i < 500; ++i) {
    // Lengths run from 0 to 399, so about one text in four is longer than 299 bytes.
    std::string text(random() % 400, ' ');
    for (char& c : text) c = keys[random() % keys.size()];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // The expected text comes from the converter itself, not from stored strings: what is tested
    // is that the C function passes bytes in and out unchanged.
    EXPECT_EQ(Keypad(text), std::string(quavix::ConvertMelody(text))) << text;
  }
}

TEST(Library, ReadErrorAsDataAndInWords) {
  // The column counts characters: "é" is two bytes.
  quavix_options options{};
  options.from = "rtttl";
  options.to = "rtttl";
  const Converted english = Convert("\xC3\xA9t\xC3\xA9:d=4,o=5,b=120:c,d,zz\n", options);
  EXPECT_EQ(english.status, QUAVIX_ERROR_READ);
  ASSERT_EQ(english.outcomes.size(), 1u);
  const quavix_outcome& error = english.outcomes[0];
  EXPECT_EQ(error.kind, QUAVIX_OUTCOME_READ_FAILED);
  EXPECT_EQ(error.error, 1);
  EXPECT_EQ(error.line, 1u);
  EXPECT_EQ(error.column, 23u);
  // The first z is the 23rd character, with 22 before it. Two of those are "é", which takes one
  // byte more than it counts, so the offset from 0 is 22 + 2 = 24.
  EXPECT_EQ(error.offset, 24u);
  EXPECT_EQ(english.tokens[0], "zz");
  EXPECT_EQ(english.reasons[0], "rtttl-note");
  EXPECT_EQ(english.messages[0],
            "standard input, line 1, column 23: \"zz\" is not an RTTTL note (such as 8c#6, 4.p "
            "or 2h)");
  EXPECT_EQ(english.output, "");

  options.language = "fr_FR.UTF-8";
  options.file = "ode.rtttl";
  const Converted french = Convert("x:d=4,o=5,b=120:c,d,zz", options);
  ASSERT_EQ(french.outcomes.size(), 1u);
  EXPECT_EQ(french.messages[0],
            "ode.rtttl, ligne 1, colonne 21 : « zz » n'est pas une note RTTTL (comme 8c#6, 4.p "
            "ou 2h)");
}

TEST(Library, OutcomesInOrderWithTheirNumbers) {
  quavix_options options{};
  options.from = "rtttl";
  options.to = "sendo";
  // The default length 16 applies to c, d and c7, which become eighths, and 1e becomes a half.
  // Octave 5 is written as 2, so c7 would be 4 and comes down to 3.
  const Converted converted = Convert("x:d=16,o=5,b=1000:c,d,1e,c7", options);
  EXPECT_EQ(converted.status, QUAVIX_OK);
  EXPECT_EQ(converted.output, "8c2 8d2 2e2 8c3 ");
  // The tempo of 1000 is above 900, yet the changed notes are the one outcome expected here.
  ASSERT_EQ(converted.outcomes.size(), 1u);
  const quavix_outcome& fit = converted.outcomes[0];
  EXPECT_EQ(fit.kind, QUAVIX_OUTCOME_FIT_CHANGED);
  EXPECT_EQ(fit.error, 0);
  // c7 is both lengthened and lowered but counts once among the changed notes: 1 whole and 3
  // shorts make 4, not 5.
  EXPECT_EQ(converted.numbers[0], (std::vector<long long>{4, 1, 3, 0, 0, 1, 0}));
  EXPECT_EQ(converted.messages[0],
            "standard input, line 1: 1 whole note played as a half note, 3 sixteenth or "
            "thirty-second notes played as eighth notes, 1 note lowered by an octave");
}

// Keys past the window's 299 characters, each line break counted as two
// and a letter of UTF-8 as one: the first 299 converted, and a warning that
// says where the melody is cut.
TEST(Library, KeysCutAsTheWindowCutsThem) {
  std::string keys;
  for (int i = 0; i < 99; ++i) keys += "1\n";  // 99 + 99 * 2 = 297 characters
  // The literal is split because a hex escape takes every hex digit after it: "\xA922" would be
  // read as one escape.
  keys +=
      "\xC3\xA9"
      "22\n";  // 298, 299, 300, and the final LF
  quavix_options options{};
  options.to = "rtttl";
  const Converted cut = Convert(keys, options);
  EXPECT_EQ(cut.status, QUAVIX_OK);
  ASSERT_EQ(cut.outcomes.size(), 1u);
  EXPECT_EQ(cut.outcomes[0].kind, QUAVIX_OUTCOME_INPUT_CUT);
  EXPECT_EQ(cut.outcomes[0].error, 0);
  EXPECT_EQ(cut.outcomes[0].line, 100u);
  // The final LF is not part of the length, which would otherwise be 302.
  EXPECT_EQ(cut.numbers[0], (std::vector<long long>{300, 299}));
  EXPECT_EQ(cut.messages[0],
            "standard input, line 100: melody of 300 characters, only the first 299 are converted");
  // The same as the keys the window keeps, a line break its CR LF.
  std::string kept;
  // 99 times three characters, then "é" and "2", make exactly 299: the longest melody converted
  // without a warning.
  for (int i = 0; i < 99; ++i) kept += "1\r\n";
  const Converted whole = Convert(kept +
                                      "\xC3\xA9"
                                      "2",
                                  options);
  EXPECT_EQ(whole.output, cut.output);
  EXPECT_TRUE(whole.outcomes.empty());
}

TEST(Library, RefusesWhatIsNotAnArgument) {
  // Each row has one bad value and leaves the others at their defaults, so a refusal can only come
  // from that value. The tempos 24 and 901 lie just outside the accepted 25 to 900.
  const struct {
    const char* from;
    const char* to;
    const char* phone;
    int tempo;
    int fit;
  } cases[] = {
      {"nonesuch", nullptr, nullptr, 0, 0}, {nullptr, "midi", nullptr, 0, 0},
      {nullptr, nullptr, "nonesuch", 0, 0}, {nullptr, nullptr, nullptr, 24, 0},
      {nullptr, nullptr, nullptr, 901, 0},  {nullptr, nullptr, nullptr, 0, 2},
  };
  for (const auto& c : cases) {
    quavix_options options{};
    options.from = c.from;
    options.to = c.to;
    options.phone = c.phone;
    options.tempo = c.tempo;
    options.fit = c.fit;
    // Starts as an address that is not null and is never followed, so the check below proves that
    // the call itself set the pointer to NULL.
    quavix_result* result = reinterpret_cast<quavix_result*>(&options);
    EXPECT_EQ(quavix_convert("1", 1, &options, &result), QUAVIX_ERROR_ARGUMENT);
    EXPECT_EQ(result, nullptr);
  }
  quavix_result* result = nullptr;
  EXPECT_EQ(quavix_convert(nullptr, 1, nullptr, &result), QUAVIX_ERROR_ARGUMENT);
  EXPECT_EQ(quavix_convert("1", 1, nullptr, nullptr), QUAVIX_ERROR_ARGUMENT);
  // No input is an empty melody.
  EXPECT_EQ(quavix_convert(nullptr, 0, nullptr, &result), QUAVIX_OK);
  quavix_result_free(result);
  quavix_result_free(nullptr);
  EXPECT_STREQ(quavix_strerror(QUAVIX_ERROR_READ, "fr"), "l'entrée ne se lit pas dans sa notation");
  // "de" gets the English text, as a language without a catalogue does.
  EXPECT_STREQ(quavix_strerror(QUAVIX_ERROR_READ, "de"),
               "the input could not be read in its notation");
}

TEST(Library, TablesHoldEveryRow) {
  ASSERT_GT(quavix_notation_count(), 0u);
  EXPECT_STREQ(quavix_notation_at(0)->name, "alcatel");
  EXPECT_EQ(quavix_notation_at(quavix_notation_count()), nullptr);
  bool ott = false;
  for (size_t i = 0; i < quavix_notation_count(); ++i) {
    const quavix_notation* row = quavix_notation_at(i);
    EXPECT_GT(std::string(row->title).size(), 0u);
    if (std::string(row->name) == "ott") {
      ott = true;
      EXPECT_TRUE(row->binary && row->reads && row->writes && row->has_tempo);
      EXPECT_STREQ(row->extensions, ".ott .rng");
    }
  }
  // Without this flag a missing row would pass unnoticed, since the checks inside the loop would
  // not run.
  EXPECT_TRUE(ott);
  ASSERT_GT(quavix_phone_count(), 0u);
  EXPECT_EQ(quavix_phone_at(quavix_phone_count()), nullptr);
  bool nokia = false;
  for (size_t i = 0; i < quavix_phone_count(); ++i) {
    const quavix_phone* phone = quavix_phone_at(i);
    if (std::string(phone->name) != "nokia-3310") continue;
    nokia = true;
    EXPECT_STREQ(phone->notation, "rtttl");
    EXPECT_EQ(phone->tempo_step_count, 32u);
    EXPECT_EQ(phone->tempo_steps[31], 900);
    EXPECT_GT(std::string(phone->tempo_source).size(), 0u);
  }
  EXPECT_TRUE(nokia);
}

TEST(Library, SeveralThreadsAtOnce) {
  // Keys, text and errors in two languages, each thread its own; each
  // result as one thread alone gives it.
  const std::string inputs[] = {"1 2#8 3*88 0 " + std::string(400, '5'), "x:d=8,o=6,b=200:c,d,e",
                                "x:d=4,o=5,b=120:c,zz"};
  // Matches inputs by index: the first gives a cut warning, the second is a melody in text, the
  // third a read error, asked for in French below.
  const char* froms[] = {"alcatel", "rtttl", "rtttl"};
  std::vector<Converted> alone;
  for (int i = 0; i < 3; ++i) {
    quavix_options options{};
    options.from = froms[i];
    options.to = "rtttl";
    options.language = i == 2 ? "fr" : nullptr;
    alone.push_back(Convert(inputs[i], options));
  }
  const std::string keypad = Keypad(inputs[0]);
  std::vector<std::thread> threads;
  // Each thread writes its own element, so no lock is needed. That holds for int, but not for
  // std::vector<bool>, whose elements can share a byte.
  std::vector<int> differences(8, 0);
  for (int t = 0; t < 8; ++t) {
    // t is copied because the loop changes it while the thread runs; what is taken by reference
    // outlives the join below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        // Neighbouring threads start on different inputs: thread 0 goes 0, 1, 2 and thread 1 goes
        // 1, 2, 0, which mixes languages, successes and errors.
        const int i = (t + round) % 3;
        quavix_options options{};
        options.from = froms[i];
        options.to = "rtttl";
        options.language = i == 2 ? "fr" : nullptr;
        const Converted converted = Convert(inputs[i], options);
        // Adds 1 for each round that differs from the single-threaded result, in output, messages
        // or keypad text.
        differences[t] += converted.output != alone[i].output ||
                          converted.messages != alone[i].messages || Keypad(inputs[0]) != keypad;
      }
    });
  }
  // Every thread must be joined before the counts are read, and before the vector is destroyed:
  // destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differences, std::vector<int>(8, 0));
}

}  // namespace

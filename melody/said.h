// What a session's outcomes say, in the words that every front end shares:
// each text an English printf format, a msgid of po/fr.po, translated by the
// front end's own catalogue (quavix-convert's gettext, libquavix's compiled
// catalogue).
#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "notation/fit.h"
#include "notation/text_error.h"

namespace quavix {

// "3 notes raised by an octave, 2 dotted notes shortened": what `counts`
// say Fit changed, each heading the translated form that
// `TranslatePlural(singular, plural, n)` gives of its printf format, parted
// by `comma` (translated). The sharps written as the notes they sound and the
// notes cut (said apart) are not said.
// Appends `format` with its "%d" replaced by `numbers` in turn, as
// snprintf writes it into 200 bytes; a format of another conversion is
// given to snprintf itself.
inline void AppendCounts(std::string& text, const char* format, const int (&numbers)[3]) {
  const std::size_t start = text.size();
  std::size_t given = 0;
  for (const char* at = format;;) {
    const char* const percent = std::strchr(at, '%');
    if (percent == nullptr) {
      text += at;
      break;
    }
    text.append(at, percent);
    if (percent[1] == '%') {
      text += '%';
    } else if (percent[1] == 'd' && given < 3) {
      char digits[16];
      const auto written = std::to_chars(digits, digits + sizeof digits, numbers[given++]);
      text.append(digits, written.ptr);
    } else {
      char line[200];
      std::snprintf(line, sizeof line, format, numbers[0], numbers[1], numbers[2]);
      text.resize(start);
      text += line;
      return;
    }
    at = percent + 2;
  }
  if (text.size() - start > 199) text.resize(start + 199);
}

template <typename Translate>
std::string FitChangesSaid(const FitCounts& counts, const Translate& TranslatePlural,
                           const char* comma) {
  std::string text;
  text.reserve(256);
  // `format` of `numbers`, when the count, the first of them, is not 0.
  auto add = [&](const char* format, int count, int least = 0, int most = 0) {
    if (count <= 0) return;
    if (!text.empty()) text += comma;
    AppendCounts(text, format, {count, least, most});
  };
  auto n = [](int count) { return static_cast<unsigned long>(count); };
  // The phones' lengths have their own words.
  if (counts.shorter_to == 2) {
    add(TranslatePlural("%d whole note played as a half note",
                        "%d whole notes played as half notes", n(counts.shorter)),
        counts.shorter);
  } else {
    add(TranslatePlural("%d note played shorter, at the nearest length written",
                        "%d notes played shorter, at the nearest length written",
                        n(counts.shorter)),
        counts.shorter);
  }
  if (counts.longer_to == 8) {
    add(TranslatePlural("%d sixteenth or thirty-second note played as an eighth note",
                        "%d sixteenth or thirty-second notes played as eighth notes",
                        n(counts.longer)),
        counts.longer);
  } else {
    add(TranslatePlural("%d note played longer, at the nearest length written",
                        "%d notes played longer, at the nearest length written", n(counts.longer)),
        counts.longer);
  }
  add(TranslatePlural("%d dotted note shortened", "%d dotted notes shortened", n(counts.dotted)),
      counts.dotted);
  // Notes moved by octaves: by one, by a number of them, or by a range,
  // with the formats of the three.
  auto moved = [&](int count, int least, int most, const char* one, const char* several,
                   const char* range) {
    if (most <= 1) {
      add(one, count);
    } else if (least == most) {
      add(several, count, most);
    } else {
      add(range, count, least, most);
    }
  };
  const unsigned long up = n(counts.raised);
  const unsigned long down = n(counts.lowered);
  moved(counts.raised, counts.raised_least, counts.raised_most,
        TranslatePlural("%d note raised by an octave", "%d notes raised by an octave", up),
        TranslatePlural("%d note raised by %d octaves", "%d notes raised by %d octaves", up),
        TranslatePlural("%d note raised by %d to %d octaves", "%d notes raised by %d to %d octaves",
                        up));
  moved(counts.lowered, counts.lowered_least, counts.lowered_most,
        TranslatePlural("%d note lowered by an octave", "%d notes lowered by an octave", down),
        TranslatePlural("%d note lowered by %d octaves", "%d notes lowered by %d octaves", down),
        TranslatePlural("%d note lowered by %d to %d octaves",
                        "%d notes lowered by %d to %d octaves", down));
  add(TranslatePlural("%d note of a triplet played at its plain length",
                      "%d notes of a triplet played at their plain length", n(counts.triplets)),
      counts.triplets);
  add(TranslatePlural("%d rest written as rests of the lengths there are, as long in all",
                      "%d rests written as rests of the lengths there are, as long in all",
                      n(counts.split)),
      counts.split);
  return text;
}

// The name of a kind of read error, the same for every front end that
// names it ("rtttl-note"): a switch over every kind without a default, so
// that a new kind has a name before it compiles; "" for kNone.
constexpr const char* ReadErrorId(TextError::Kind kind) {
  using Kind = TextError::Kind;
  switch (kind) {
    case Kind::kNone:
      return "";
    case Kind::kSendoToken:
      return "sendo-token";
    case Kind::kRtttlSections:
      return "rtttl-sections";
    case Kind::kRtttlSetting:
      return "rtttl-setting";
    case Kind::kRtttlNote:
      return "rtttl-note";
    case Kind::kComposerNote:
      return "composer-note";
    case Kind::kComposerKeys:
      return "composer-keys";
    case Kind::kMidiNotMidi:
      return "midi-not-midi";
    case Kind::kMidiTooLarge:
      return "midi-too-large";
    case Kind::kMidiTruncated:
      return "midi-truncated";
    case Kind::kMidiHeader:
      return "midi-header";
    case Kind::kMidiFormat:
      return "midi-format";
    case Kind::kMidiDivision:
      return "midi-division";
    case Kind::kMidiQuantity:
      return "midi-quantity";
    case Kind::kMidiStatus:
      return "midi-status";
    case Kind::kMidiRunningStatus:
      return "midi-running-status";
    case Kind::kMidiDataByte:
      return "midi-data-byte";
    case Kind::kMidiNoMelody:
      return "midi-no-melody";
    case Kind::kImelodyBegin:
      return "imelody-begin";
    case Kind::kImelodyVersion:
      return "imelody-version";
    case Kind::kImelodyNoMelody:
      return "imelody-no-melody";
    case Kind::kImelodyNoEnd:
      return "imelody-no-end";
    case Kind::kImelodyNote:
      return "imelody-note";
    case Kind::kImelodyRepeat:
      return "imelody-repeat";
    case Kind::kImelodyTooLong:
      return "imelody-too-long";
    case Kind::kOttCommand:
      return "ott-command";
    case Kind::kOttSongType:
      return "ott-song-type";
    case Kind::kOttInstruction:
      return "ott-instruction";
    case Kind::kOttTruncated:
      return "ott-truncated";
    case Kind::kFlipperHeader:
      return "flipper-header";
    case Kind::kFlipperMissing:
      return "flipper-missing";
    case Kind::kFlipperValue:
      return "flipper-value";
    case Kind::kFlipperNote:
      return "flipper-note";
    case Kind::kFlipperPastNote:
      return "flipper-past-note";
    case Kind::kFlipperUnheld:
      return "flipper-unheld";
  }
  return "";
}

// The name of a kind of remark ("effects-skipped"), as ReadErrorId names
// read errors.
constexpr const char* RemarkId(ReadRemark::Kind kind) {
  using Kind = ReadRemark::Kind;
  switch (kind) {
    case Kind::kEffectsSkipped:
      return "effects-skipped";
    case Kind::kVolumesSkipped:
      return "volumes-skipped";
    case Kind::kEndlessRepeats:
      return "endless-repeats";
    case Kind::kRepeats:
      return "repeats";
    case Kind::kBeatIgnored:
      return "beat-ignored";
    case Kind::kReadDifferently:
      return "read-differently";
    case Kind::kLoopsIgnored:
      return "loops-ignored";
    case Kind::kTempoChangesIgnored:
      return "tempo-changes-ignored";
    case Kind::kSharpsBefore:
      return "sharps-before";
    case Kind::kSharpsUnderscored:
      return "sharps-underscored";
    case Kind::kStyleIgnored:
      return "style-ignored";
    case Kind::kLoopsPlayedOnce:
      return "loops-played-once";
  }
  return "";
}

}  // namespace quavix

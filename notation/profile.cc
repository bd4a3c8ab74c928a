/*
 * Holds a fixed table of what phones, firmware and other players can play, and answers questions
 * about a row of it. Each group of limits (size, lengths, octaves, tempo, name, frequency) has its
 * own ProfileSource beside it. The functions for lengths, octaves and tempo look at that source
 * first: when it is not Known, they ignore the limits and accept the value as it is. NearestLength
 * works on a bare mask of lengths, and OctaveAsWritten turns Note's octaves into the numbers a
 * notation prints.
 */
#include "notation/profile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace quavix {

namespace {

// Lengths 2, 4 and 8; every length from 1 to 32.
constexpr unsigned kHalfToEighth = 0x0E;
// Bit n stands for the length 1 << n, the way NearestLength and PlaysLength test it. 0x3F has bits
// 0 to 5 set: 1, 2, 4, 8, 16 and 32; 0x0E has bits 1 to 3.
constexpr unsigned kWholeTo32nd = 0x3F;
// Bits 6 and 7 add the 64th and the 128th.
constexpr unsigned kWholeTo128th = 0xFF;

// The sources, each named once.
// This program's own rules are no one else's claim: not marked as the only
// source.
constexpr ProfileSource kWindow = {"Quavix: the window's input box", false};
constexpr ProfileSource kKeypad = {"Quavix: the keypad's 8 and * marks as the converter reads them",
                                   false};
constexpr ProfileSource kSendoText = {"Quavix: the Sendo editor's text as the converter writes it",
                                      false};
// The flag is true when the claim rests on this source alone. Entries that name two independent
// sources have false.
constexpr ProfileSource kFree2ringtones = {"free2ringtones ringtone-formats page", true};
constexpr ProfileSource kComposerKeys = {
    "all-ring-tones.com composer page, newskini.serveftp.net ringtones help", false};
constexpr ProfileSource kComposerOctaves = {
    "free2ringtones ringtone-formats page, all-ring-tones.com composer page", false};
constexpr ProfileSource kBlamba = {"blamba-content-ingest issue 10", true};
constexpr ProfileSource kSmartMessaging = {
    "Nokia Smart Messaging 3.0, section 3.8, ozekisms.com bit table", false};
constexpr ProfileSource kSmartTempos = {
    "Nokia Smart Messaging 3.0, section 3.8 (tempo instruction), RTTTL 1999 text", false};
constexpr ProfileSource kRtttl1998Name = {"RTTTL 1998 text (the 1999 text says 11)", false};
constexpr ProfileSource kEms = {"3GPP TS 23.040 (EMS user-defined sound)", true};
constexpr ProfileSource kImelodyBnf = {"EMS iMelody BNF (hoi.st ems_imelody.txt)", true};
constexpr ProfileSource kImelodyBeat = {
    "EMS iMelody BNF (hoi.st ems_imelody.txt), Android's iMelody player", false};
constexpr ProfileSource kEsphome = {"esphome/esphome rtttl.cpp", true};
constexpr ProfileSource kEsphomeLengths = {
    "esphome/esphome rtttl.cpp (powers of two only from 2026.3, the dot before the octave)", true};
// Eight bits hold at most 255, the max_tempo of the esphome profile; a tempo of 300 would wrap to
// 300 - 256 = 44.
constexpr ProfileSource kEsphomeTempo = {
    "esphome/esphome rtttl.cpp (b= read in 8 bits), NSPanel_HA_Blueprint issue 2232 (over 255 "
    "wraps)",
    false};
// Both numbers agree: (128 - 4) / 2 = 62 notes. Two pull requests of one project still count as a
// single source, hence true.
constexpr ProfileSource kBluejay = {
    "mathiasvr/bluejay PR 20 (62 notes) and PR 8 (in 128 bytes: 4 of settings, 2 a note)", true};
constexpr ProfileSource kRtttl1999 = {"RTTTL 1999 text, Sonivox eas_rtttl.c", false};

constexpr ProfileSource kFlipperWorker = {
    "flipperdevices/flipperzero-firmware music_worker.c (lengths 1 to 128, octaves to 16, 0 the "
    "default; BPM from 1; each dot half as long again)",
    true};

constexpr ProfileSource kArduinoTone = {
    "Arduino tone() reference (not lower than 31 Hz, an unsigned int), bhagman/Tone README (16 "
    "MHz: 31 Hz on an 8-bit timer, 65535 Hz at most)",
    false};
// The sum gives (2048 - 200) / 4 = 462 notes; the arduino-uno profile stays just under it with
// 450.
constexpr ProfileSource kUnoRam = {
    "Quavix: a sketch's 4 bytes of RAM a note, in the 2048 of an Uno (Arduino boards.txt), 200 "
    "left to the stack",
    false};
// A 16-bit number ends at 65535, and 0 means silence, so the marlin profile's range of audible
// values starts at 1.
constexpr ProfileSource kMarlinM300 = {
    "MarlinFirmware/Marlin M300.cpp (S read as a 16-bit number, 0 a silence), MarlinDocumentation "
    "M300",
    false};

// A view of the shared table, not a copy: kOttTempi in notation/ott.h refers to the same array, so
// a change to the steps reaches these profiles and the ringing tone together.
constexpr std::span<const int> kSteps{kRtttlTempoSteps};

// Octaves as Note counts them: RTTTL's 4 to 7 are 1 to 4, Nokia Composer's 1
// to 3 are 2 to 4, iMelody's *0 to *8 are -2 to 6.
const Profile kProfiles[] = {
    {.name = "alcatel-302",
     .title = "Alcatel 302/304, the keypad melody",
     .notation = "alcatel",
     .max_chars = 299,
     .size_source = kWindow,
     .lengths = kHalfToEighth,
     .length_source = kKeypad,
     .min_octave = 2,
     .max_octave = 3,
     .octave_source = kKeypad},
    {.name = "sendo",
     .title = "Sendo melody editor",
     .notation = "sendo",
     .lengths = kHalfToEighth,
     .length_source = kSendoText,
     .min_octave = 2,
     .max_octave = 3,
     .octave_source = kSendoText},
    {.name = "nokia-composer",
     .title = "Nokia Composer, typed in on the phone",
     .notation = "nokia",
     .max_notes = 50,
     .size_source = kFree2ringtones,
     .lengths = kWholeTo32nd,
     .max_dots = 1,
     .length_source = kComposerKeys,
     .min_octave = 2,
     .max_octave = 4,
     .octave_source = kComposerOctaves},
    {.name = "nokia-3310",
     .title = "Nokia 3310 and 2310, RTTTL sent by SMS",
     .notation = "rtttl",
     .max_notes = 63,
     .size_source = kBlamba,
     .lengths = kWholeTo32nd,
     .max_dots = 2,
     .triplets = true,
     .length_source = kSmartMessaging,
     .min_octave = 1,
     .max_octave = 4,
     .octave_source = kSmartMessaging,
     .tempo_steps = kSteps,
     .tempo_source = kSmartTempos,
     .max_name = 10,
     .name_source = kRtttl1998Name},
    {.name = "nokia-7110",
     .title = "Nokia 7110, RTTTL sent by SMS",
     .notation = "rtttl",
     .max_notes = 58,
     .size_source = kBlamba,
     .lengths = kWholeTo32nd,
     .max_dots = 2,
     .triplets = true,
     .length_source = kSmartMessaging,
     .min_octave = 1,
     .max_octave = 4,
     .octave_source = kSmartMessaging,
     .tempo_steps = kSteps,
     .tempo_source = kSmartTempos,
     .max_name = 10,
     .name_source = kRtttl1998Name},
    {.name = "nokia-6233",
     .title = "Nokia 6233, 6151 and 2626, RTTTL sent by SMS",
     .notation = "rtttl",
     .max_notes = 80,
     .size_source = kBlamba,
     .lengths = kWholeTo32nd,
     .max_dots = 2,
     .triplets = true,
     .length_source = kSmartMessaging,
     .min_octave = 1,
     .max_octave = 4,
     .octave_source = kSmartMessaging,
     .tempo_steps = kSteps,
     .tempo_source = kSmartTempos,
     .max_name = 10,
     .name_source = kRtttl1998Name},
    {.name = "ems-imelody",
     .title = "EMS message, one iMelody sound",
     .notation = "imelody",
     .max_bytes = 128,
     .size_source = kEms,
     .lengths = kWholeTo32nd,
     .max_dots = 2,
     .triplets = true,
     .length_source = kImelodyBnf,
     .min_octave = -2,
     .max_octave = 6,
     .octave_source = kImelodyBnf,
     .min_tempo = 25,
     .max_tempo = 900,
     .tempo_source = kImelodyBeat},
    {.name = "esphome",
     .title = "ESPHome's rtttl buzzer",
     .notation = "rtttl",
     .lengths = kWholeTo32nd,
     .max_dots = 1,
     .dot_before_octave = true,
     .length_source = kEsphomeLengths,
     .min_octave = 1,
     .max_octave = 4,
     .octave_source = kEsphome,
     .min_tempo = 1,
     .max_tempo = 255,
     .tempo_source = kEsphomeTempo,
     .max_name = 15,
     .name_source = kEsphome},
    {.name = "bluejay",
     .title = "Bluejay ESC start-up melody",
     .notation = "rtttl",
     .max_notes = 62,
     .size_source = kBluejay},
    {.name = "generic-rtttl",
     .title = "any RTTTL player",
     .notation = "rtttl",
     .lengths = kWholeTo32nd,
     .max_dots = 1,
     .length_source = kRtttl1999,
     .min_octave = 1,
     .max_octave = 4,
     .octave_source = kRtttl1999,
     .tempo_steps = kSteps,
     .tempo_source = kRtttl1999,
     .max_name = 10,
     .name_source = kRtttl1998Name},
    // Any length of Note, its triplets as lengths 3 to 96; one dot, the
    // player's second making 2.25 times the length; its octaves 1 to 16,
    // Note's -2 to 13.
    {.name = "flipper-zero",
     .title = "Flipper Zero's Music Player",
     .notation = "flipper",
     .lengths = kWholeTo128th,
     .max_dots = 1,
     .triplets = true,
     .length_source = kFlipperWorker,
     .min_octave = -2,
     .max_octave = 13,
     .octave_source = kFlipperWorker,
     // BPM a 32-bit number, 0 dividing by nothing.
     .min_tempo = 1,
     .max_tempo = INT_MAX,
     .tempo_source = kFlipperWorker},
    {.name = "arduino-uno",
     .title = "Arduino Uno (ATmega328P, 16 MHz), a sketch's tone()",
     .notation = "arduino",
     .max_notes = 450,
     .size_source = kUnoRam,
     .min_hz = 31,
     .max_hz = 65535,
     .frequency_source = kArduinoTone},
    {.name = "marlin",
     .title = "a 3D printer's beeper, Marlin's M300",
     .notation = "gcode",
     .min_hz = 1,
     .max_hz = 65535,
     .frequency_source = kMarlinM300},
};

}  // namespace

// The span covers static storage, in the order of the table, and stays valid as long as the
// program runs.
std::span<const Profile> Profiles() {
  return kProfiles;
}

// Compares the whole name, case included, and returns the first match, so names in the table must
// be unique. The pointer leads into the static table and must not be freed; an unknown name gives
// nullptr, which the caller has to check.
const Profile* FindProfile(std::string_view name) {
  for (const Profile& profile : kProfiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

// Measures distance in halvings, the difference of the log2 values, so a 16th is one step from an
// 8th and two from a quarter. With the mask 0x0E, 16 becomes 8 and 1 becomes 2. A length that is
// no power of two is placed between its neighbours: 3 has log2 1.58, so with 0x3F it becomes 4.
int NearestLength(unsigned lengths, int length) {
  // The log2 of a power of two is its bit, exactly.
  const bool power = length > 0 && length <= kShortestLength && (length & (length - 1)) == 0;
  // The 0 for other lengths is only a placeholder: `wanted` takes their log2 instead, and the
  // shortcut below asks for `power` first.
  const int bit = power ? std::countr_zero(static_cast<unsigned>(length)) : 0;
  // A length held is its own nearest.
  if (power && (lengths >> bit & 1) != 0) return length;
  // Raising the length to at least 1 keeps the logarithm defined; 0 or a negative length is
  // measured as a whole note.
  const double wanted = power ? bit : std::log2(std::max(length, 1));
  // This is what comes back when the mask allows no length at all: the input unchanged.
  int nearest = length;
  double best = 0;
  bool found = false;
  for (int n = 0; 1 << n <= kShortestLength; ++n) {
    if ((lengths >> n & 1) == 0) continue;
    const double distance = std::abs(n - wanted);
    // `found` lets the first allowed length in whatever its distance. The strict comparison then
    // keeps the earlier, longer length on a tie: with only 1 and 4 allowed (mask 0x05), 2 is one
    // step from both and becomes 1.
    if (!found || distance < best) {
      nearest = 1 << n;
      best = distance;
      found = true;
    }
  }
  return nearest;
}

// With a known source, a length must be a power of two whose bit is set; 3, for one, falls through
// the loop and is refused. Without a source any number passes, even one that is no note length.
bool PlaysLength(const Profile& profile, int length) {
  if (!Known(profile.length_source)) return true;
  for (int n = 0; 1 << n <= kShortestLength; ++n) {
    if (length == 1 << n) return (profile.lengths >> n & 1) != 0;
  }
  return false;
}

// A list of steps takes precedence over the range of min_tempo and max_tempo. A bpm of 0 has no
// special meaning here, unlike in FitToOtt: it moves to the nearest step or to min_tempo, so a
// caller that uses 0 for "no tempo" must handle it beforehand.
int NearestTempo(const Profile& profile, int bpm) {
  if (!Known(profile.tempo_source)) return bpm;
  if (!profile.tempo_steps.empty()) {
    int nearest = profile.tempo_steps.front();
    for (int step : profile.tempo_steps) {
      // Nearness is the plain difference and a tie keeps the step listed first, whereas
      // NearestOttTempo goes by ratio. For 106, six away from both 100 and 112, this gives 100 and
      // the other 112.
      if (std::abs(step - bpm) < std::abs(nearest - bpm)) nearest = step;
    }
    return nearest;
  }
  // Without steps the value is clamped to the range, both ends included: for esphome (1 to 255),
  // 300 becomes 255 and 0 becomes 1.
  if (bpm < profile.min_tempo) return profile.min_tempo;
  if (bpm > profile.max_tempo) return profile.max_tempo;
  return bpm;
}

// Both limits are included. A profile limited by frequency instead, such as arduino-uno or marlin,
// names no octave source; its min_hz and max_hz are not looked at here.
bool PlaysOctave(const Profile& profile, int octave) {
  return !Known(profile.octave_source) ||
         (octave >= profile.min_octave && octave <= profile.max_octave);
}

// Undoes the shift described above the table: octave 1 is written 4 in RTTTL, 2 is written 1 for
// Nokia Composer, -2 is written 0 in iMelody and 13 is written 16 for Flipper. Other notations get
// Note's number unchanged. The range is not checked, so PlaysOctave has to be asked separately.
int OctaveAsWritten(std::string_view notation, int octave) {
  if (notation == "rtttl") return octave + 3;
  if (notation == "nokia" || notation == "nokia-keys") return octave - 1;
  if (notation == "imelody") return octave + 2;
  if (notation == "flipper") return octave + 3;
  return octave;
}

// A tempo is playable when NearestTempo leaves it alone, so the two cannot disagree: with the
// RTTTL steps 125 passes and 120 does not, and a profile without a tempo source takes any value.
bool PlaysTempo(const Profile& profile, int bpm) {
  return NearestTempo(profile, bpm) == bpm;
}

}  // namespace quavix

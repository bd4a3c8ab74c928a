// Why and where a melody text could not be read, as data: front ends turn
// it into their own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/note.h"

namespace quavix {

// Why and where a melody text could not be read.
struct TextError {
  // What went wrong; each notation appends its own kinds.
  enum class Kind {
    kNone,
    kSendoToken,     // a token that is not a Sendo note or rest
    kRtttlSections,  // not NAME:SETTINGS:NOTES
    kRtttlSetting,   // a setting other than d=, o= or b= with a valid value
    kRtttlNote,      // a note or pause that RTTTL does not write so
    kComposerNote,   // a word that is not a Nokia Composer note or rest
    kComposerKeys,   // keys that the Nokia Composer does not take so
    // A Standard MIDI File; `offset` is where in the file, `token` empty
    // but for kMidiFormat and kMidiDivision, which hold the number read.
    kMidiNotMidi,        // no "MThd" header at the start
    kMidiTooLarge,       // longer than kMidiMaxBytes (notation/midi_reader.h)
    kMidiTruncated,      // the file ends inside a chunk or before its tracks
    kMidiHeader,         // a header shorter than 6 bytes, or a division of 0
    kMidiFormat,         // format 2 (tracks as separate songs) or unknown
    kMidiDivision,       // time in SMPTE frames, not in ticks per quarter
    kMidiQuantity,       // a variable-length quantity of more than 4 bytes
    kMidiStatus,         // a byte that starts no event a file may hold
    kMidiRunningStatus,  // a data byte where no running status applies
    kMidiDataByte,       // a status byte where a data byte belongs
    kMidiNoMelody,       // read whole, but no notes where the melody is taken
    // An iMelody text (notation/imelody.h).
    kImelodyBegin,     // no BEGIN:IMELODY line first
    kImelodyVersion,   // a VERSION other than 1.0 and 1.2
    kImelodyNoMelody,  // no MELODY: line before END:IMELODY
    kImelodyNoEnd,     // no END:IMELODY line after the melody
    kImelodyNote,      // a note, rest or effect that iMelody does not write so
    kImelodyRepeat,    // a repeat block that is nested, not closed or without "@n"
    kImelodyTooLong,   // more notes than a reader takes once repeats are expanded
    // A Smart Messaging ringing tone (notation/ott.h); `offset` is the byte
    // where the bad field starts, `token` that byte in hexadecimal.
    kOttCommand,      // not a ringing tone programming and sound command
    kOttSongType,     // a song type other than the basic one
    kOttInstruction,  // an instruction or a value that Smart Messaging does not define
    kOttTruncated,    // the bytes end inside the tune
    // A Flipper Zero music file (notation/flipper.h). Where a key is not
    // found, the error is at the end of the text and `token` is the key.
    kFlipperHeader,    // a Filetype other than "Flipper Music Format", a Version other than 0
    kFlipperMissing,   // a key not found, or nothing on the Notes line
    kFlipperValue,     // a key not followed by a space, or a value that is not its number
    kFlipperNote,      // a note that the player refuses
    kFlipperPastNote,  // what follows a note before the next comma, which the player skips
    kFlipperUnheld,    // a note that the player plays but no note here holds
  };
  Kind kind = Kind::kNone;
  // Where the bad token starts: its line and column, both counted from 1,
  // the column in bytes of its line; and its offset in bytes from the start
  // of the text (of the file, for a binary notation).
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t offset = 0;
  // The bad token as written.
  std::string token;
  // For kImelodyTooLong: the notes and rests that the melody makes up to
  // the bad token, repeats expanded; 0 when they are too many to count.
  std::uint64_t count = 0;
  // True when nothing went wrong.
  bool ok() const { return kind == Kind::kNone; }
};

// The bytes of the UTF-8 byte order mark that starts `text` (as Notepad
// writes it), which a text notation reads as nothing: 3, or 0 without one.
std::size_t ByteOrderMarkSize(std::string_view text);

// The error of `kind` for the `length` bytes of `text` from offset `at`:
// their line, column, offset and text. A line ends with LF, CR LF or a
// lone CR; a byte order mark takes no column.
TextError TextErrorAt(std::string_view text, std::size_t at, std::size_t length,
                      TextError::Kind kind);

// No place in a text or a file: the offset of what is not there.
constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

// What a reader left out of a text it read, or read one way where players
// differ: for the user to know, not a failure.
struct ReadRemark {
  enum class Kind {
    kEffectsSkipped,       // iMelody's light, vibration and backlight commands
    kVolumesSkipped,       // iMelody's volume changes inside the melody
    kEndlessRepeats,       // iMelody's "@0" blocks, read once
    kRepeats,              // iMelody's "@n" blocks, played once and n times again
    kBeatIgnored,          // an iMelody BEAT that is not 25 to 900: the default used
    kReadDifferently,      // iMelody notes that a one-note octave prefix moves
    kLoopsIgnored,         // ringing tone patterns that ask to be repeated, read once
    kTempoChangesIgnored,  // ringing tone tempo changes after the first
    kSharpsBefore,         // RTTTL sharps written before their letter ("8#a4")
    kSharpsUnderscored,    // RTTTL sharps written "_" ("8a_4"), as Flipper Zero's files do
    kStyleIgnored,         // the extended RTTTL's style s=c or s=s: notes played as written
    kLoopsPlayedOnce,      // the extended RTTTL's l= (count: its value, 15 for ever)
  };
  Kind kind = Kind::kEffectsSkipped;
  // How many, and for kReadDifferently, kSharpsBefore and
  // kSharpsUnderscored where the first is (line and column counted from 1;
  // 0 when not said).
  int count = 0;
  std::size_t line = 0;
  std::size_t column = 0;
  // Where the first is, in bytes from the start of the text (of the file,
  // for a binary notation); kNoOffset when not said. An iMelody's remarks
  // and a ringing tone's say it.
  std::size_t offset = kNoOffset;
};

// The most errors a reader that goes on after a bad token notes (as
// compilers stop after so many): it stops reading at the last of them, so
// that a text of nothing but bad tokens takes little memory.
constexpr std::size_t kMaxReadErrors = 100;

// What a reader makes of a text: the tune, or where it could not be read.
struct TuneRead {
  Tune tune;  // without notes when `error` is set
  // The first error: where the text stops being read as the notation.
  TextError error;
  // What was left out or read one way of several, in the order of the kinds.
  std::vector<ReadRemark> remarks;
  // For a reader that goes on after a bad token to the next one (RTTTL's,
  // at the next comma), the errors after `error`, in the order of their
  // places, kMaxReadErrors in all at most; empty when there are none, or
  // for a reader that stops at the first.
  std::vector<TextError> further_errors;
  // True when the text was read whole.
  bool ok() const { return error.ok(); }
};

// Whether `c` parts the words of a text of notes: a space, a tab, CR or LF.
bool IsWordSeparator(char c);

// The bytes of the space beyond ASCII that starts at `at` in `text`, as
// web pages and word processors paste them between notes: 2 for U+00A0
// (no-break space) in UTF-8, 3 for U+2000 to U+200B, U+202F and U+3000; 1
// for a byte 0xA0 that no UTF-8 character holds, the no-break space of
// Windows-1252 and ISO-8859-1. 0 when none starts there.
std::size_t PastedSpaceSize(std::string_view text, std::size_t at);

// `text` with each space that PastedSpaceSize finds written as as many
// ASCII spaces as it has bytes, so that every offset, line and column stays
// where it was; with `final_comma`, a comma after the last word as well (the
// notations whose words a space parts). `text` itself when nothing changes,
// otherwise the copy in `storage`.
std::string_view WithPlainSpaces(std::string_view text, bool final_comma, std::string* storage);

// After a text read as WithPlainSpaces gave it: the token of `error` as
// `original` writes it, its pasted spaces and all.
void TokenAsWritten(std::string_view original, TextError* error);

// Reads `text`, after its byte order mark, as words parted by separators
// (those of IsWordSeparator, the pasted spaces of PastedSpaceSize and a
// comma after the last word),
// each one note or rest that `read_word` reads whole into a fresh Note (false
// when it cannot): the notes with the offsets of their words, or an error
// of `kind` at each word it cannot read, going on after each (the first the
// error, the others further_errors, kMaxReadErrors in all at most).
TuneRead ReadNoteWords(std::string_view text, bool (*read_word)(std::string_view word, Note* note),
                       TextError::Kind kind);

}  // namespace quavix

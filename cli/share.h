// The listening and sharing options of quavix-convert: output format, tempo,
// melody name, WAV and MIDI files.
#pragma once

#include <string>
#include <string_view>

enum class OutputFormat { kSendo, kRtttl };

// Reads `text` as the argument of --format ("sendo" or "rtttl"). On failure
// returns false and sets `error` to a French message.
bool ParseOutputFormat(std::string_view text, OutputFormat* format, std::string* error);

// Reads `text` as the argument of --tempo: a whole number of quarters a
// minute from kMinTempo to kMaxTempo, written in decimal digits only.
bool ParseTempo(std::string_view text, int* bpm, std::string* error);

// The RTTTL name of a melody read from `path` ("-" for standard input),
// `wanted` when it is not empty (what --name gave).
std::string MelodyName(std::string_view wanted, std::string_view path);

// What a conversion session decides for a melody whatever its front end.
#pragma once

namespace quavix {

// The tempo used when none is asked for: one of RTTTL's standard tempos, so
// that strict players take the line as it is.
constexpr int kDefaultTempo = 125;
// The tempos a melody is played or written at, in quarters a minute.
constexpr int kMinTempo = 25;
constexpr int kMaxTempo = 900;

}  // namespace quavix

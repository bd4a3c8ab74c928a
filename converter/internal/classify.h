// The classification step of the batch conversion in each instruction set
// the build has, and which of them the processor runs. Internal to
// converter/batch.cc and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quavix::batch_internal {

// What the text is: one melody, in which a line break is a character like
// any other; or lines, each a melody, whose ends the walk writes.
enum class Text { kMelody, kLines };

// The token index of a line's end that the walk over lines reaches (the
// other indexes: converter/batch.cc).
inline constexpr std::uint8_t kLineEnd = 9;

// Classifies s[0, n) into `token`, `advance` and `length` (batch.cc tells
// how), reading s[0, n + 4).
using ClassifyFunction = void (*)(const unsigned char* s, std::size_t n, std::uint8_t* token,
                                  std::uint8_t* advance, std::uint8_t* length);

// One build of the classification.
struct ClassifyVariant {
  std::string_view name;
  ClassifyFunction melody;  // for Text::kMelody
  ClassifyFunction lines;   // for Text::kLines
};

// Every variant built, narrowest first; the portable one is always first.
std::vector<const ClassifyVariant*> BuiltVariants();

// Those of BuiltVariants() that this processor runs, narrowest first.
std::vector<const ClassifyVariant*> RunnableVariants();

// The builds, each in classify_NAME.cc.
extern const ClassifyVariant kPortable;
extern const ClassifyVariant kAvx2;    // with QUAVIX_BATCH_X86_VARIANTS only
extern const ClassifyVariant kAvx512;  // with QUAVIX_BATCH_X86_VARIANTS only

}  // namespace quavix::batch_internal

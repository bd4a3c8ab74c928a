// The batch conversion's classification built for AVX-512 (F, BW and VL), 64 bytes at a time.
#include <cstddef>
#include <cstdint>

#include "converter/internal/classify.h"

namespace quavix::batch_internal {
namespace {

#include "converter/internal/classify_body.inc"

}  // namespace

const ClassifyVariant kAvx512 = {"avx512", &Classify<Text::kMelody>, &Classify<Text::kLines>};

}  // namespace quavix::batch_internal

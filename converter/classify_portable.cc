// The batch conversion's classification built for the processor's baseline instructions (SSE2 on
// x86-64), for every platform.
#include <cstddef>
#include <cstdint>

#include "converter/internal/classify.h"

namespace quavix::batch_internal {
namespace {

#include "converter/internal/classify_body.inc"

}  // namespace

const ClassifyVariant kPortable = {"portable", &Classify<Text::kMelody>, &Classify<Text::kLines>};

}  // namespace quavix::batch_internal

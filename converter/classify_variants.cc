// Which builds of the classification there are, and which the processor
// runs.
#include <vector>

#include "converter/internal/classify.h"

namespace quavix::batch_internal {

std::vector<const ClassifyVariant*> BuiltVariants() {
#ifdef QUAVIX_BATCH_X86_VARIANTS
  return {&kPortable, &kAvx2, &kAvx512};
#else
  return {&kPortable};
#endif
}

std::vector<const ClassifyVariant*> RunnableVariants() {
  // The portable build needs no probe, so the list has an entry on every processor.
  std::vector<const ClassifyVariant*> runnable = {&kPortable};
#ifdef QUAVIX_BATCH_X86_VARIANTS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) runnable.push_back(&kAvx2);
  // One missing feature of the three rules this build out, as its code may use instructions from
  // each of them.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl")) {
    runnable.push_back(&kAvx512);
  }
#endif
  return runnable;
}

}  // namespace quavix::batch_internal

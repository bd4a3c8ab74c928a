// The layout of quavix.h's structures on 32-bit WebAssembly, as index.js
// reads and writes them: four bytes a field.
#include <cstddef>

#include "lib/quavix.h"

static_assert(sizeof(void*) == 4 && sizeof(size_t) == 4 && sizeof(int) == 4);
static_assert(sizeof(quavix_options) == 48 && offsetof(quavix_options, tempo) == 12 &&
              offsetof(quavix_options, name) == 16 && offsetof(quavix_options, fit) == 28 &&
              offsetof(quavix_options, language) == 44);
static_assert(offsetof(quavix_outcome, token) == 20 && offsetof(quavix_outcome, numbers) == 32 &&
              offsetof(quavix_outcome, message) == 40);
static_assert(offsetof(quavix_notation, max_output) == 40);
static_assert(offsetof(quavix_phone, tempo_steps) == 56 && offsetof(quavix_phone, name_source) == 80);

// A message catalogue compiled into the program, for systems without
// gettext (Windows): made at build time from a PO file by
// cmake/po_to_cxx.py.
#pragma once

#include <cstddef>
#include <cstring>

namespace quavix {

// One translated text: the English text of the sources and its translation,
// both as the PO file writes them. A text with a plural form has that form
// and its translation too (nullptr otherwise): French takes the singular for
// 0 and 1.
struct CatalogueEntry {
  const char* original;
  const char* translation;
  const char* original_plural;
  const char* translation_plural;
};

// The French catalogue, made from po/fr.po: its entries and how many.
extern const CatalogueEntry kFrenchCatalogue[];
extern const std::size_t kFrenchCatalogueSize;

// The French of `text`, `text` itself when the catalogue has none.
inline const char* FrenchText(const char* text) {
  for (std::size_t i = 0; i < kFrenchCatalogueSize; ++i) {
    if (std::strcmp(kFrenchCatalogue[i].original, text) == 0)
      return kFrenchCatalogue[i].translation;
  }
  return text;
}

// The French form of `singular` or `plural` for `n` (the singular for 0
// and 1); the English form when the catalogue has none.
inline const char* FrenchPlural(const char* singular, const char* plural, unsigned long n) {
  for (std::size_t i = 0; i < kFrenchCatalogueSize; ++i) {
    const CatalogueEntry& entry = kFrenchCatalogue[i];
    if (entry.original_plural != nullptr && std::strcmp(entry.original, singular) == 0)
      return n > 1 ? entry.translation_plural : entry.translation;
  }
  return n == 1 ? singular : plural;
}

}  // namespace quavix

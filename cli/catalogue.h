// A message catalogue compiled into the program, for systems without
// gettext (Windows): made at build time from a PO file by
// cmake/po_to_cxx.py.
#pragma once

#include <cstddef>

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

}  // namespace quavix

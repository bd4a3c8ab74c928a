// A message catalogue compiled into the program, for systems without
// gettext (Windows): made at build time from a PO file by
// cmake/po_to_cxx.py.
#pragma once

#include <cstddef>

namespace quavix {

// One translated text: the English text of the sources and its translation,
// both as the PO file writes them.
struct CatalogueEntry {
  const char* original;
  const char* translation;
};

// The French catalogue, made from po/fr.po: its entries and how many.
extern const CatalogueEntry kFrenchCatalogue[];
extern const std::size_t kFrenchCatalogueSize;

}  // namespace quavix

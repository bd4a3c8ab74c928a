# The French catalogue of po/fr.po as a C++ table of CatalogueEntry
# (cli/catalogue.h, made by cmake/po_to_cxx.py), for the builds that have no
# gettext: quavix-convert on Windows and libquavix.
#   quavix_french_catalogue(VARIABLE)
# sets VARIABLE to the source file made in the current binary folder.
function(quavix_french_catalogue variable)
  find_program(QUAVIX_CATALOGUE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(catalogue ${CMAKE_CURRENT_BINARY_DIR}/fr_catalogue.cc)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  add_custom_command(
    OUTPUT ${catalogue}
    COMMAND ${QUAVIX_CATALOGUE_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/po_to_cxx.py
            ${PROJECT_SOURCE_DIR}/po/fr.po ${catalogue} kFrenchCatalogue
    DEPENDS ${PROJECT_SOURCE_DIR}/po/fr.po ${PROJECT_SOURCE_DIR}/cmake/po_to_cxx.py
    COMMENT "French catalogue from po/fr.po for ${folder}/")
  set(${variable} ${catalogue} PARENT_SCOPE)
endfunction()

# cmake -DSITE_DIR=... -DFILES=a,b,... -DTEMPLATE=sw.js.in -DOUT=sw.js -P site_worker.cmake
# Writes the site's service worker: the files it keeps (FILES, in SITE_DIR,
# with "./" for the folder itself) and a cache name made of their contents.
string(REPLACE "," ";" files "${FILES}")
set(contents "")
set(QUAVIX_SITE_FILES "'./'")
foreach(name IN LISTS files)
  file(SHA256 "${SITE_DIR}/${name}" hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND QUAVIX_SITE_FILES ", '${name}'")
endforeach()
string(SHA256 QUAVIX_SITE_HASH "${contents}")
string(SUBSTRING "${QUAVIX_SITE_HASH}" 0 16 QUAVIX_SITE_HASH)
configure_file("${TEMPLATE}" "${OUT}" @ONLY)

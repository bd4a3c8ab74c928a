# The packages, made by CPack with cmake --build --preset ... --target package:
# on Windows the download Quavix-<version>-win32.zip, on Linux the Debian
# package quavix_<version>_<arch>.deb, in the build directory.
if(WIN32)
  # The programs and the two texts in one folder of the same name as the zip.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Quavix)
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_FILE_NAME "Quavix-${PROJECT_VERSION}-win32")
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quavix)
set(CPACK_PACKAGE_VENDOR "The Quavix authors")
set(CPACK_PACKAGE_CONTACT "${QUAVIX_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Alcatel 302/304 to Sendo ringtone converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Quavix converts ringtones written in the keypad notation of Alcatel 302/304
phones into the text notation of the melody editor of Sendo phones.

It comes as a small window program in French, quavix, and as a command,
quavix-convert, that converts files or standard input, one melody per file or
per line, writes the melodies in RTTTL as well, and plays a melody into a WAV
or a MIDI file. quavix-convert also imports ringtones the other way (--from):
RTTTL or the Sendo editor's text becomes the keys to press on the Alcatel,
each note brought to the nearest one the phone plays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUAVIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

# The packages, made by CPack with cmake --build --preset ... --target package:
# on Windows the download Quavix-<version>-win32.zip, on Linux the Debian
# packages, in the build directory: quavix_<version>_<arch>.deb (the
# programs), libquavix0 (the library), libquavix-dev (what a program is
# built against it with) and python3-quavix (the Python module), one for each
# install component.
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
# The programs' summary: each package's description starts with its own
# (CPack would put one summary before all of them).
set(program_summary "Alcatel 302/304 to Sendo ringtone converter")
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
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program library development python)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quavix)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "${program_summary}\n${CPACK_PACKAGE_DESCRIPTION}")

set(library_description
    "Quavix reads and writes the ringtone notations of phones: the keypad of
Alcatel 302/304 phones, the Sendo melody editor's text, RTTTL, iMelody, the
Smart Messaging ringing tone, the Nokia Composer's screen text and keys, and
reads Standard MIDI Files; each melody brought to what a phone or player
holds.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libquavix0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "ringtone notation converter library
${library_description}

This package holds the shared library, libquavix, which converts a melody
as quavix-convert does and says what happened in English or French.")
# Its symbols and shlibs (packaging/libquavix0/), and the trigger that runs
# ldconfig. Its dependencies are written here, not found by dpkg-shlibdeps:
# CPack would then write maintainer scripts that call ldconfig as well;
# package_test.sh checks them against what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libc6 (>= 2.29), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
set(control_extra)
foreach(file IN ITEMS symbols shlibs triggers)
  list(APPEND control_extra ${PROJECT_SOURCE_DIR}/packaging/libquavix0/${file})
endforeach()
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${control_extra})

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquavix-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libquavix0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "ringtone notation converter library - development files
${library_description}

This package holds what a program is built against libquavix with: the
header quavix.h, the link to the library, its pkg-config file (quavix) and
its CMake package (find_package(quavix)).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-quavix)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any, python3-cffi, libquavix0 (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "ringtone notation converter - Python module
${library_description}

This package holds the Python module quavix, over libquavix through cffi:
quavix.convert() converts a melody as quavix-convert does and tells what
happened; quavix.notations() and quavix.phones() list the tables.")

include(CPack)

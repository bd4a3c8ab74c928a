# Cross build for 32-bit Windows with Debian's MinGW-w64 (packages
# g++-mingw-w64-i686 and binutils-mingw-w64-i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(QUAVIX_MINGW_TRIPLET i686-w64-mingw32)
# The POSIX-threads flavour: its C++ library has std::mutex, which GoogleTest
# needs; -static below keeps its threads library out of the imports.
set(CMAKE_C_COMPILER ${QUAVIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUAVIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUAVIX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUAVIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run on a plain Windows with nothing beside them: the GCC
# runtime, the C++ library and the threads library are linked in, only
# system DLLs are imported, and no symbols are kept.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")

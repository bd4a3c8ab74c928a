# The toolchain of the web build: Emscripten's own CMake toolchain, found
# where em-config says Emscripten lives (Debian's emscripten package).
find_program(QUAVIX_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${QUAVIX_EM_CONFIG} EMSCRIPTEN_ROOT
                OUTPUT_VARIABLE QUAVIX_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
include(${QUAVIX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's JavaScript optimizer needs acorn; a node that is not
# Debian's does not look where Debian installs it.
find_path(QUAVIX_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QUAVIX_NODE_MODULES)
  set(node_path ${QUAVIX_NODE_MODULES})
  if(DEFINED ENV{NODE_PATH})
    string(APPEND node_path ":$ENV{NODE_PATH}")
  endif()
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
endif()

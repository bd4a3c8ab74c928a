# The npm package quavix (web preset): libquavix built to WebAssembly as an
# ES module that holds its .wasm (quavix-core.mjs), the package's own
# index.js and index.d.ts around it, and npm pack's quavix-VERSION.tgz in
# the build directory. Nothing of the web page's build changes.
set(npm_dir ${PROJECT_BINARY_DIR}/npm/quavix)
# npm takes three numbers.
set(QUAVIX_NPM_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0)
set(npm_exports
    quavix_version quavix_convert quavix_convert_keypad quavix_result_output
    quavix_result_outcome_count quavix_result_outcome quavix_result_name quavix_result_tempo
    quavix_result_free quavix_strerror quavix_notation_count quavix_notation_at quavix_phone_count
    quavix_phone_at malloc free)
list(TRANSFORM npm_exports PREPEND _)
list(JOIN npm_exports "," npm_exports)
add_executable(quavix_npm_core npm/layout.cc)
target_link_libraries(quavix_npm_core PRIVATE libquavix)
set_target_properties(quavix_npm_core PROPERTIES OUTPUT_NAME quavix-core SUFFIX .mjs
                                                 RUNTIME_OUTPUT_DIRECTORY ${npm_dir})
# The environment "web" runs in Node too: the .wasm is inside the module,
# read without fetching a file.
target_link_options(
  quavix_npm_core PRIVATE -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=QuavixCore -sENVIRONMENT=web
  -sSINGLE_FILE -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=256MB
  -sEXPORTED_FUNCTIONS=${npm_exports} -sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAP32,HEAPU32,UTF8ToString)

configure_file(npm/package.json.in ${npm_dir}/package.json @ONLY)
set(npm_files)
foreach(file IN ITEMS npm/index.js npm/index.d.ts ../LICENSE)
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${npm_dir}/${name} COPYONLY)
  list(APPEND npm_files ${npm_dir}/${name})
endforeach()

find_program(QUAVIX_NPM npm NO_CMAKE_FIND_ROOT_PATH)
if(QUAVIX_NPM)
  set(npm_tarball ${PROJECT_BINARY_DIR}/quavix-${QUAVIX_NPM_VERSION}.tgz)
  add_custom_command(
    OUTPUT ${npm_tarball}
    COMMAND ${QUAVIX_NPM} pack --silent --pack-destination ${PROJECT_BINARY_DIR}
            --cache ${PROJECT_BINARY_DIR}/npm/cache
    DEPENDS quavix_npm_core ${npm_files} ${npm_dir}/package.json
    WORKING_DIRECTORY ${npm_dir}
    COMMENT "npm pack: quavix-${QUAVIX_NPM_VERSION}.tgz"
    VERBATIM)
  add_custom_target(quavix_npm ALL DEPENDS ${npm_tarball})

  if(QUAVIX_BROWSER_TESTS)
    # Installed from the tarball alone into an empty folder and used by Node,
    # beside a native quavix-convert; loaded by a page in headless Chromium.
    set(QUAVIX_NATIVE_CONVERT "${PROJECT_SOURCE_DIR}/build/ci/cli/quavix-convert" CACHE FILEPATH
        "The quavix-convert of a native build, which the npm package is compared with")
    add_test(NAME npm_package
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/npm/package_test.sh ${npm_tarball}
                     ${QUAVIX_NATIVE_CONVERT} ${PROJECT_SOURCE_DIR})
    find_program(QUAVIX_TEST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    add_test(NAME npm_package_in_chromium
             COMMAND ${QUAVIX_TEST_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/npm_test.py ${npm_dir}
                     ${QUAVIX_NATIVE_CONVERT} ${PROJECT_SOURCE_DIR})
    set_tests_properties(npm_package npm_package_in_chromium PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    # The examples of docs/library.md in C, Python and JavaScript, run as
    # written: against the native build's library and this package.
    set(QUAVIX_NATIVE_LIBRARY_DIR "${PROJECT_SOURCE_DIR}/build/ci/lib" CACHE PATH
        "Where a native build's libquavix.so.0 is, which the examples of docs/library.md use")
    add_test(NAME library_transcripts
             COMMAND ${QUAVIX_TEST_PYTHON} ${PROJECT_SOURCE_DIR}/tests/cli/transcripts.py
                     ${PROJECT_SOURCE_DIR}/docs/library.md ${QUAVIX_NATIVE_CONVERT}
                     PKG_CONFIG_PATH=${QUAVIX_NATIVE_LIBRARY_DIR}/pkgconfig
                     QUAVIX_LIBRARY=${QUAVIX_NATIVE_LIBRARY_DIR}/libquavix.so.0
                     PYTHONPATH=${PROJECT_SOURCE_DIR}/python --link=node_modules=${PROJECT_BINARY_DIR}/npm)
    set_tests_properties(library_transcripts PROPERTIES DEPENDS npm_package)
  endif()
endif()

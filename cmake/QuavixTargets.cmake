# One helper for each kind of target that is not a product: a GoogleTest
# program, a benchmark and a fuzzer. Each takes the same arguments:
#   quavix_test(NAME name SOURCES a_test.cc ... [LIBS library ...])

# A GoogleTest program, its tests registered with CTest: each test listed by
# running the program; under an emulator, where every start of a program
# costs seconds, the whole program as one test.
function(quavix_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT QUAVIX_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES RESOURCE_LOCK wineprefix TIMEOUT 600)
  else()
    gtest_discover_tests(${ARG_NAME})
  endif()
endfunction()

# A Google Benchmark program: built with QUAVIX_BENCHMARKS, never a test.
function(quavix_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT QUAVIX_BENCHMARKS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# A libFuzzer target: built with QUAVIX_FUZZ (clang), run by test.sh.
function(quavix_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT QUAVIX_FUZZ)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
endfunction()

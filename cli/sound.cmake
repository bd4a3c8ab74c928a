# Sound and sharing: the RTTTL, WAV and MIDI writers of quavix-convert.
add_library(sound STATIC midi.cc midi.h outfile.cc outfile.h rtttl.cc rtttl.h share.cc share.h
                  wav.cc wav.h)
target_include_directories(sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sound PUBLIC converter)

if(QUAVIX_TESTS)
  add_executable(sound_test midi_test.cc outfile_test.cc rtttl_test.cc share_test.cc wav_test.cc)
  target_link_libraries(sound_test PRIVATE sound GTest::gtest_main)
  gtest_discover_tests(sound_test)
endif()

if(QUAVIX_TESTS)
  add_executable(sound_dump sound_dump.cc)
  target_link_libraries(sound_dump PRIVATE sound)
endif()

# The independent readers: rtttl-parse from npm (installed by test.sh under
# build/npm) for the RTTTL lines.
if(QUAVIX_TESTS)
  set(QUAVIX_NPM_DIR "${PROJECT_SOURCE_DIR}/build/npm"
      CACHE PATH "Where the npm packages of the tests are installed")
  find_program(QUAVIX_NODE node)
  if(QUAVIX_NODE)
    add_test(NAME rtttl_read_by_rtttl_parse
             COMMAND ${QUAVIX_NODE} ${PROJECT_SOURCE_DIR}/tests/rtttl/check.js
                     ${QUAVIX_NPM_DIR}/node_modules $<TARGET_FILE:sound_dump>)
    set_tests_properties(rtttl_read_by_rtttl_parse PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()

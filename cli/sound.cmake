# Listening and sharing: the RTTTL, WAV and MIDI output of quavix-convert.
add_library(sound STATIC midi.cc midi.h outfile.cc outfile.h rtttl.cc rtttl.h share.cc share.h
                  wav.cc wav.h)
target_include_directories(sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sound PUBLIC converter)
target_link_libraries(quavix-convert PRIVATE sound)

if(QUAVIX_TESTS)
  add_executable(sound_test midi_test.cc outfile_test.cc rtttl_test.cc share_test.cc wav_test.cc)
  target_link_libraries(sound_test PRIVATE sound GTest::gtest_main)
  gtest_discover_tests(sound_test)

  # The options, driving the built program.
  add_executable(share_run_test share_run_test.cc)
  target_link_libraries(share_run_test PRIVATE converter GTest::gtest_main)
  target_compile_definitions(share_run_test PRIVATE QUAVIX_CONVERT="$<TARGET_FILE:quavix-convert>")
  add_dependencies(share_run_test quavix-convert)
  gtest_discover_tests(share_run_test)

  # Prints what the note model makes of a melody, for the RTTTL reader.
  add_executable(sound_dump sound_dump.cc)
  target_link_libraries(sound_dump PRIVATE sound)

  # The independent readers: rtttl-parse from npm (installed by test.sh under
  # build/npm) for the RTTTL lines, Debian's python3 with its wave module and
  # with mido for the WAV and MIDI files.
  set(QUAVIX_NPM_DIR "${PROJECT_SOURCE_DIR}/build/npm"
      CACHE PATH "Where the npm packages of the tests are installed")
  find_program(QUAVIX_NODE node)
  if(QUAVIX_NODE)
    add_test(NAME rtttl_read_by_rtttl_parse
             COMMAND ${QUAVIX_NODE} ${PROJECT_SOURCE_DIR}/tests/rtttl/check.js
                     ${QUAVIX_NPM_DIR}/node_modules $<TARGET_FILE:sound_dump>
                     $<TARGET_FILE:quavix-convert>)
    set_tests_properties(rtttl_read_by_rtttl_parse PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  find_program(QUAVIX_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(QUAVIX_PYTHON)
    add_test(NAME wav_and_midi_read_back
             COMMAND ${QUAVIX_PYTHON} ${PROJECT_SOURCE_DIR}/tests/sound/check_sound.py
                     $<TARGET_FILE:quavix-convert>)
  endif()
endif()
